#include "battle/battle_end.h"

#include <gtest/gtest.h>

#include "battle/battle_keys.h"
#include "fight_fixture.h"
#include "state/scenes.h"

namespace game::testing {
namespace {

// A stand-in for the town and dungeon windows the battle returns to.
class SceneStandIn : public plat::Form {
 public:
  explicit SceneStandIn(const char* name) : Form(name, 400, 400, plat::FrameStyle::FixedDialog, name) {}
};

class BattleEnds : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    // The three phase switches and the timer start on, so finding them off afterwards shows that
    // leaving the battle stopped them.
    G.EnemyAiOn = G.HeroShotsOn = G.EnemyShotsOn = 255;
    BattleF().Timer1.SetEnabled(true);
    LoadWorldMap();
    RegisterScene(Scene::Town, matiF_);
    RegisterScene(Scene::Dungeon, dangF_);
  }
  // Shared by the victory and the successful flee, which must leave the same state behind. The
  // keys stay locked after the battle, unlike after a refused flee.
  static void ExpectClearedAndLeft() {
    for (int s = 0; s < 50; ++s) {
      EXPECT_EQ(G.ShotDir[s], 0);
      EXPECT_EQ(G.EnemyShotDir[s], 0);
      EXPECT_EQ(G.EnemyShotTick[s], 0);
    }
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(G.EnemyAlive[i], 0);
      EXPECT_EQ(G.EnemyMoveTick[i], 0);
      EXPECT_EQ(G.EnemyAttackTick[i], 0);
      EXPECT_EQ(G.DropItem[i], NoDrop);
    }
    // The values are added as int, so three times 255 cannot wrap round to 0: the sum is 0 just
    // when all three switches are.
    EXPECT_EQ(G.EnemyAiOn + G.HeroShotsOn + G.EnemyShotsOn, 0);
    EXPECT_FALSE(BattleF().Timer1.Enabled());
    EXPECT_FALSE(BattleF().Visible());
    EXPECT_EQ(G.InfoMessage, "");
    EXPECT_EQ(G.InputLocked, kTrue);
  }
  MainFWindow& mainF_ = MainF();
  SceneStandIn matiF_{"MatiF"}, dangF_{"DangF"};
};

TEST_F(BattleEnds, TheLastDefeatCollectsTheDropsAndReturnsToTheWorldMap) {
  Enemy(0, 1, 100, 100, 5, 3, 4);
  // Item 0 is a real item; an empty slot holds NoDrop instead.
  G.DropItem[2] = 0;
  G.DropItem[7] = 1;
  // Shots, Stop and the seal are still active when the enemy falls, so the zeros checked below
  // come from the end of the battle.
  G.EnemyShotDir[4] = 3;
  G.EnemyShotTick[4] = 2;
  G.ShotDir[0] = 1;
  G.StopLevel = 1;
  G.SealActive = kTrue;
  random_.fallback = 0.9;  // no drop from the last enemy
  const double before = NowMs();
  // 10 damage against 5 hit points kills the only enemy, and collecting, victory and return all
  // finish before this call comes back.
  DamageAtaeru(0, 10);
  EXPECT_EQ(Value(Stat::Sc), 4);
  EXPECT_EQ(G.ItemCount[0], 1);
  EXPECT_EQ(G.ItemCount[1], 1);
  // Two drops of 2 seconds each, then the victory's 3 seconds.
  EXPECT_GE(NowMs() - before, 7000.0);
  EXPECT_LT(NowMs() - before, 7500.0);
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"item.mid", "item.mid", "victory.mid", "map.mid"}));
  EXPECT_EQ(G.MusicLoop, 1);
  EXPECT_TRUE(mainF_.Visible());
  EXPECT_EQ(G.StopLevel, 0);
  EXPECT_EQ(G.SealActive, 0);
  ExpectClearedAndLeft();
}

TEST_F(BattleEnds, TheForestBossLeavesTheFireBulletAndItsFlag) {
  G.BossBattle = kTrue;
  G.BossNo = 0;
  Enemy(0, 0, 100, 100, 5, 3, 0);
  G.EnemyCount = 1;
  DamageAtaeru(0, 10);
  EXPECT_EQ(G.ItemCount[8], 1);
  EXPECT_EQ(G.StoryFlags[0], kTrue);
  EXPECT_EQ(G.BossBattle, 0);
  EXPECT_EQ(G.BossNo, 0);
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"item.mid", "victory.mid", "map.mid"}));
}

TEST_F(BattleEnds, TheReturnGoesToTheSceneTheBattleCameFrom) {
  struct Case {
    uint8_t inDungeon, dungeonNo, bossNo;
    bool victory;
    const char* window;
    const char* music;  // nullptr: no change
  };
  // Dungeons 0 and 5 share dungeon1.mid, and 2, 6 and 7 share dungeon3.mid, while 3 leaves the
  // music alone. A won battle with BossNo 5 overrides the dungeon: {1, 7, 5, true} leads to the
  // town with ending.mid, not to DangF with dungeon3.mid.
  const Case cases[] = {
      {0, 0, 0, true, "MainF", "map.mid"},        {1, 0, 0, true, "DangF", "dungeon1.mid"},
      {1, 5, 0, false, "DangF", "dungeon1.mid"},  {1, 1, 0, true, "DangF", "dungeon2.mid"},
      {1, 2, 0, true, "DangF", "dungeon3.mid"},   {1, 6, 0, true, "DangF", "dungeon3.mid"},
      {1, 7, 0, false, "DangF", "dungeon3.mid"},  {1, 3, 0, true, "DangF", nullptr},
      {1, 7, 5, true, "MatiF", "ending.mid"},     {0, 0, 5, false, "MainF", "map.mid"},
  };
  for (const Case& c : cases) {
    for (plat::Form* f : {static_cast<plat::Form*>(&mainF_), static_cast<plat::Form*>(&matiF_),
                          static_cast<plat::Form*>(&dangF_)})
      f->Hide();
    audio_.ClearLog();
    G.InDungeon = c.inDungeon;
    G.DungeonNo = c.dungeonNo;
    G.BossNo = c.bossNo;
    ReturnFromBattle(c.victory);
    const std::string what = std::to_string(c.inDungeon) + "/" + std::to_string(c.dungeonNo) + "/" +
                             std::to_string(c.bossNo);
    EXPECT_EQ(mainF_.Visible(), std::string(c.window) == "MainF") << what;
    EXPECT_EQ(dangF_.Visible(), std::string(c.window) == "DangF") << what;
    EXPECT_EQ(matiF_.Visible(), std::string(c.window) == "MatiF") << what;
    if (c.music == nullptr)
      EXPECT_TRUE(Pieces().empty()) << what;
    else
      EXPECT_EQ(Pieces(), std::vector<std::string>{c.music}) << what;
  }
}

TEST_F(BattleEnds, NoFleeingFromABoss) {
  G.BossBattle = kTrue;
  Enemy(0, 0, 100, 100);
  BattleKeyPress('d');
  EXPECT_EQ(G.InfoMessage, "逃げられない！！");
  // The refusal costs nothing: neither the key lock nor its timer is set, so the hero can act at
  // once.
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_EQ(G.TimedLockArmed, 0);
  EXPECT_TRUE(BattleF().Visible());
}

TEST_F(BattleEnds, AFailedFleeLocksTheKeysForThreeSeconds) {
  Enemy(0, 1, 100, 100);
  // A draw of 0.4 fails and the 0.6 of the successful flee below passes, so the limit lies between
  // them.
  random_.Queue({0.4});
  BattleKeyPress('D');
  EXPECT_EQ(G.InfoMessage, "逃げるのに失敗した！！3秒間行動できない！！");
  EXPECT_EQ(G.InputLocked, kTrue);
  EXPECT_EQ(G.TimedLockArmed, kTrue);
  EXPECT_EQ(G.TimedLockSeconds, 3);
  EXPECT_FLOAT_EQ(G.TimedLockStart, plat::Timer());
  // The lock holds the hero alone; the enemies' phase stays on during the penalty.
  EXPECT_EQ(G.EnemyAiOn, 255);
  G.HeroX = 188;
  BattleKeyDown(plat::key::Right, 0);
  EXPECT_EQ(G.HeroX, 188);
  EXPECT_TRUE(BattleF().Visible());
}

TEST_F(BattleEnds, ASuccessfulFleeLosesTheDropsAndReturns) {
  Enemy(0, 1, 100, 100);
  G.DropItem[1] = 0;
  G.EnemyShotDir[9] = 2;
  random_.Queue({0.6});
  const double before = NowMs();
  BattleKeyPress('d');
  // The wait reads the seconds of the day in single precision: at ten
  // o'clock they step by 1/256 s, so 3 s on that clock may be 3.9 ms less.
  EXPECT_GE(NowMs() - before, 3000.0 - 1000.0 / 256);
  // The drop still lying in slot 1 is not collected, whereas a victory would have added it to
  // ItemCount.
  EXPECT_EQ(G.ItemCount[0], 0);
  EXPECT_TRUE(mainF_.Visible());
  EXPECT_EQ(Pieces(), std::vector<std::string>{"map.mid"});
  ExpectClearedAndLeft();
}

}  // namespace
}  // namespace game::testing
