#include "battle/game_over.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/enemy_actions.h"
#include "fight_fixture.h"

namespace game::testing {
namespace {

// The game over ends the program and leaves the store in its final state, so
// each case runs in a child process of its own and reports by its exit code.
class GameOver : public BattleTest {
 protected:
  // Runs the blow; exits 0 when the program ended the way it should.
  void BlowAndCheck(int attack) {
    Stats().SetGameOverHook([] { GameOverSequence(); });
    G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 255;
    const double before = NowMs();
    try {
      HeroHit(attack);
    } catch (const plat::ProgramEnd&) {
      int fault = 0;
      if (Stats().Text(Stat::Hp) != "0") fault |= 1;
      if (G.GameOver != kTrue || G.InputLocked != kTrue) fault |= 2;
      if (G.EnemyAiOn + G.HeroShotsOn + G.EnemyShotsOn != 0 || BattleF().Timer1.Enabled()) fault |= 4;
      if (Pieces() != std::vector<std::string>{"gameover.mid"}) fault |= 8;
      // Eight letters of 0.5 s, then 5 s with the word.
      const double took = NowMs() - before;
      if (took < 9000 || took > 9500) fault |= 16;
      // The word is drawn on the blue bands straight onto the field.
      if (BattleF().Main.surface.Pixel(2, 1) != plat::Rgb(0, 0, 255)) fault |= 32;
      std::_Exit(fault);  // no exit handlers in the child
    }
    std::_Exit(100);  // the program went on after the blow
  }
  // Lets the loop run with an enemy on the hero; exits 0 when the program
  // ended in the game over.
  void RunLoopUntilTheEnd() {
    Stats().SetGameOverHook([] { GameOverSequence(); });
    G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 255;
    Enemy(0, 1, G.HeroX, G.HeroY, 7, 50, 1);
    try {
      plat::RunUntil([] { return false; }, 60000);
    } catch (const plat::ProgramEnd&) {
      std::_Exit(G.GameOver == kTrue && Stats().Text(Stat::Hp) == "0" ? 0 : 2);
    } catch (const plat::TestTimeout&) {
      std::_Exit(3);
    }
    std::_Exit(1);
  }
};

TEST_F(GameOver, ABlowToZeroOrBelowEndsTheProgram) {
  SetHero(Hero{.hp = 5, .hpM = 30});
  EXPECT_EXIT(BlowAndCheck(8), ::testing::ExitedWithCode(0), "");
}

TEST_F(GameOver, AnEnemyTouchingTheHeroInTheLoopEndsTheProgram) {
  SetHero(Hero{.hp = 20, .hpM = 30});
  EXPECT_EXIT(RunLoopUntilTheEnd(), ::testing::ExitedWithCode(0), "");
}

// A run that goes on after the program's end (a test's next script) meets
// its own game over again.
TEST_F(GameOver, EveryRunInTheProcessGetsItsGameOver) {
  for (int run = 0; run < 2; ++run) {
    G = GameState{};
    Stats() = HeroStats{};
    SetHero(Hero{.hp = 5, .hpM = 30});
    Stats().SetGameOverHook([] { GameOverSequence(); });
    EXPECT_THROW(HeroHit(8), plat::ProgramEnd) << "run " << run;
    EXPECT_EQ(G.GameOver, kTrue) << "run " << run;
  }
  Stats().SetGameOverHook(nullptr);
}

TEST_F(GameOver, ABlowThatLeavesHitPointsGoesOn) {
  SetHero(Hero{.hp = 9, .hpM = 30});
  Stats().SetGameOverHook([] { GameOverSequence(); });
  HeroHit(8);
  EXPECT_EQ(Value(Stat::Hp), 1);
  EXPECT_EQ(G.GameOver, 0);
  Stats().SetGameOverHook(nullptr);
}

}  // namespace
}  // namespace game::testing
