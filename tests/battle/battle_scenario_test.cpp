// Whole battles in the running loop: keys arrive as input while the loop
// steps, in virtual time.
#include <gtest/gtest.h>

#include <vector>

#include "field/encounters.h"
#include "fight_fixture.h"
#include "platform/events.h"
#include "platform/headless/headless.h"

namespace game::testing {
namespace {

class BattleScenario : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 255;
    G.InputLocked = 0;
    BattleF().Timer1.SetEnabled(true);
    LoadWorldMap();
  }
  void Key(double atMs, int key) {
    plat::InputEvent e;
    e.kind = plat::InputKind::KeyDown;
    e.key = key;
    backend->InjectAt(atMs, e);
    e.kind = plat::InputKind::KeyUp;
    backend->InjectAt(atMs + 1, e);
  }
  // Runs the loop until `done`, at most `seconds` of virtual time.
  void RunFor(double seconds, const std::function<bool()>& done) { plat::RunUntil(done, seconds * 1000); }
  MainFWindow& mainF_ = MainF();
};

TEST_F(BattleScenario, ABattleWonByShootingReturnsToTheWorldMap) {
  SetHero(Hero{.hp = 200, .hpM = 200, .lv = 1, .kou = 10, .bou = 0, .sc = 5});
  G.HeroFacing = 3;
  Enemy(0, 1, 250, 204, 7, 3, 1);
  Enemy(1, 1, 320, 204, 7, 3, 1);
  G.DropItem[4] = 1;  // left by an earlier defeat, collected by the victory
  G.DropX[4] = 20;
  G.DropY[4] = 20;
  random_.fallback = 0.9;  // no critical hits, no drops, no spells
  const double start = NowMs();
  for (int i = 0; i < 150; ++i) Key(start + 200.0 * i, plat::key::Enter);
  RunFor(40, [this] { return mainF_.Visible(); });
  EXPECT_EQ(G.EnemyAlive[0] + G.EnemyAlive[1], 0);
  EXPECT_EQ(Value(Stat::Sc), 7);
  EXPECT_EQ(G.ItemCount[1], 1);
  EXPECT_FALSE(BattleF().Visible());
  EXPECT_EQ(G.InfoMessage, "");
  const std::vector<std::string> pieces = Pieces();
  ASSERT_GE(pieces.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(pieces.end() - 3, pieces.end()),
            (std::vector<std::string>{"item.mid", "victory.mid", "map.mid"}));
  EXPECT_EQ(G.MusicLoop, 1);
  for (uint8_t drop : G.DropItem) EXPECT_EQ(drop, NoDrop);
  for (uint8_t dir : G.ShotDir) EXPECT_EQ(dir, 0);
  EXPECT_LT(NowMs() - start, 40000.0);

  // The next battle from the world map starts clean: nothing left on the
  // field, the keys free, the phases on.
  G.EncounterSteps = 1;
  G.EnemyLevel = 1;
  BattleStartSequence(BattleStarter::World, mainF_, mainF_.Main.surface);
  plat::Pump();
  EXPECT_TRUE(BattleF().Visible());
  EXPECT_GE(G.EnemyCount, 3);
  for (uint8_t drop : G.DropItem) EXPECT_EQ(drop, NoDrop);
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_EQ(G.EnemyAiOn + G.HeroShotsOn + G.EnemyShotsOn, 765);
}

TEST_F(BattleScenario, AnEnemyOnTheHeroHitsOncePerSecondAtMost) {
  // Pushed left from the left edge, the hero stays where he is.
  G.HeroX = 0;
  G.HeroY = 204;
  G.HeroFacing = 3;
  Enemy(0, 1, 0, 204, 7, 2, 1);
  std::vector<double> hits;
  long hp = Value(Stat::Hp);
  const double start = NowMs();
  RunFor(6, [&] {
    if (Value(Stat::Hp) != hp) {
      hp = Value(Stat::Hp);
      hits.push_back(NowMs());
    }
    return NowMs() - start >= 5000;
  });
  // The first hit at once, then one a second: six in five seconds.
  ASSERT_GE(hits.size(), 5u);
  EXPECT_LE(hits.size(), 6u);
  for (size_t i = 1; i < hits.size(); ++i) {
    EXPECT_GE(hits[i] - hits[i - 1], 1000.0) << i;
    EXPECT_LT(hits[i] - hits[i - 1], 1100.0) << i;
  }
  EXPECT_EQ(Value(Stat::Hp), 100 - 2 * static_cast<long>(hits.size()));
  EXPECT_EQ(Plays(G.SndHeroHurt), static_cast<int>(hits.size()));
}

TEST_F(BattleScenario, AFailedFleeLocksTheKeysALittleOverThreeSeconds) {
  G.EnemyAiOn = 0;  // the enemy stands by
  Enemy(0, 1, 20, 20);
  random_.fallback = 0.4;  // fleeing fails
  const double start = NowMs();
  Key(start + 10, 'D');
  for (int i = 0; i < 40; ++i) Key(start + 2900 + 10.0 * i, plat::key::Right);
  const int16_t x = G.HeroX;
  RunFor(5, [&] { return G.HeroX != x; });
  EXPECT_EQ(G.TimedLockArmed, 0);
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_GT(NowMs() - (start + 10), 3000.0);
  EXPECT_LT(NowMs() - (start + 10), 3050.0);
  EXPECT_TRUE(BattleF().Visible());
}

}  // namespace
}  // namespace game::testing
