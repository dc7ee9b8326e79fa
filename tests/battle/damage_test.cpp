#include <gtest/gtest.h>

#include "battle/battle_end.h"
#include "fight_fixture.h"

namespace game::testing {
namespace {

class Damage : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Enemy(0, 1, 100, 100, 50);
    Enemy(1, 1, 300, 300, 50);  // keeps the battle going
    LoadWorldMap();              // for the victory over the water spirit
  }
};

TEST_F(Damage, ADamageBelowOneIsACoinBetweenAMissAndOne) {
  random_.Queue({0.3, 0.5, 0.5});  // the coin: 0
  DamageAtaeru(0, -4);
  EXPECT_EQ(G.EnemyHp[0], 50);
  EXPECT_EQ(G.InfoMessage, "ミス！");
  EXPECT_EQ(G.PopupActive[0], kTrue);
  EXPECT_EQ(G.PopupValue[0], 0);
  random_.Queue({0.6, 0.0, 0.999});  // the coin: 1; the number at +10, +29
  DamageAtaeru(0, 0);
  EXPECT_EQ(G.EnemyHp[0], 49);
  EXPECT_EQ(G.InfoMessage, "敵0\n残りHP: 49/50");
  EXPECT_EQ(G.PopupValue[1], 1);
  // At (110, 129); the frames drawn by the pumps since make it rise.
  EXPECT_EQ(G.PopupX[1], 110);
  EXPECT_LE(G.PopupY[1], 129);
  EXPECT_GT(G.PopupY[1], 100);
  EXPECT_EQ(Plays(G.SndEnemyHit), 2);
}

TEST_F(Damage, AKillingBlowAddsTheExperienceThenReportsTheDefeat) {
  SetHero(Hero{.sc = 30});
  G.EnemyExp[0] = 7;
  random_.Queue({0.5, 0.5});  // the number; then no spell and no drop
  random_.fallback = 0.9;
  DamageAtaeru(0, 60);
  EXPECT_EQ(G.EnemyAlive[0], 0);
  EXPECT_EQ(G.EnemyHp[0], -10);
  EXPECT_EQ(Value(Stat::Sc), 37);
  EXPECT_EQ(Value(Stat::Lv), 2);  // the level-up ran inside the write
  EXPECT_EQ(Pieces().front(), "levelup.mid");
  EXPECT_EQ(G.InfoMessage, "敵0を倒した！！");
  EXPECT_EQ(G.PopupValue[0], 60);
  EXPECT_EQ(Plays(G.SndEnemyHit), 1);
  EXPECT_EQ(G.DropItem[0], NoDrop);
  EXPECT_TRUE(BattleF().Visible());  // enemy 1 still stands
}

TEST_F(Damage, DropsByKindAndBoss) {
  struct Case {
    int16_t bossBattle;
    uint8_t bossNo;
    int kind;
    double roll, item;
    int drop;
  };
  const Case cases[] = {
      {0, 0, 1, 0.475, 0.9, 0},          // roll 9: candy
      {0, 0, 1, 0.52, 0.9, NoDrop},      // roll 9 only
      {0, 0, 2, 0.475, 0.4, 0},          // kind 2: candy ...
      {0, 0, 2, 0.475, 0.6, 1},          // ... or herb
      {0, 0, 13, 0.475, 0.9, 0},
      {0, 0, 14, 0.475, 0.9, NoDrop},    // strong kinds drop nothing
      {kTrue, 0, 1, 0.3, 0.3, 8},        // the forest boss: the fire bullet
      {kTrue, 2, 1, 0.475, 0.3, NoDrop},
  };
  for (const Case& c : cases) {
    G.BossBattle = c.bossBattle;
    G.BossNo = c.bossNo;
    G.EnemyKind[0] = static_cast<int16_t>(c.kind);
    G.DropItem[0] = NoDrop;
    random_.Queue({c.roll, c.item});
    ItemMotteruka(0);
    random_ = Randoms{};
    EXPECT_EQ(G.DropItem[0], c.drop) << "kind " << c.kind << " boss " << int(c.bossNo);
    if (c.drop != NoDrop) {
      EXPECT_EQ(G.DropX[0], 100);
      EXPECT_EQ(G.DropY[0], 100);
    }
  }
}

TEST_F(Damage, TheWaterSpiritStaysAliveUntilTheBlueSword) {
  G.BossBattle = kTrue;
  G.BossNo = 1;
  G.EnemyCount = 1;
  G.EnemyHp[0] = 30;
  G.EnemyExp[0] = 0;
  G.EnemyName[0] = "水の精霊";
  for (int hit = 0; hit < 2; ++hit) {
    DamageAtaeru(0, 100);
    EXPECT_EQ(G.EnemyAlive[0], kTrue);
    EXPECT_EQ(G.EnemyHp[0], -1);
    EXPECT_EQ(G.InfoMessage,
              "水の精霊の瀕死による状態変化！\nこれ以上ダメージを与えても無駄！\n何かでとどめを刺さなければ・・・。");
  }
  EXPECT_EQ(Plays(G.SndEnemyHit), 2);
  EXPECT_EQ(G.PopupActive[0], 0);
  G.BlueSwordUsed = kTrue;
  DamageAtaeru(0, 0);  // the loop's finishing call
  EXPECT_EQ(G.BlueSwordUsed, 0);
  EXPECT_EQ(G.EnemyAlive[0], 0);
  EXPECT_EQ(Plays(G.SndEnemyHit), 2);
  EXPECT_EQ(G.StoryFlags[2], kTrue);  // set by the victory
  EXPECT_EQ(G.BossBattle, 0);
  EXPECT_EQ(G.DropItem[0], NoDrop);
}

}  // namespace
}  // namespace game::testing
