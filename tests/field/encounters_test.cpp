// The encounter countdown and the battle starts: what each starter sets up,
// the background kept on other tiles, the enemy level every twelfth battle,
// the boss starts, the curtain and the reproducibility of a start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../battle/battle_fixture.h"
#include "assets/pictures.h"
#include "field/encounters.h"
#include "platform/events.h"

namespace {

using battle_test::BattleDesk;
using game::BattleF;
using game::BattleStarter;
using game::G;

// A field window standing in for the world map, a dungeon or a town.
class FieldWindow : public plat::Form {
 public:
  FieldWindow()
      : Form("TestField", 400, 400, plat::FrameStyle::FixedDialog, "field"),
        Main(*this, "Main", 0, 0, 400, 400, plat::Rgb(0, 0, 0)) {}
  plat::PictureBox Main;
};

FieldWindow& Field() {
  static FieldWindow w;
  return w;
}

class BattleStart : public BattleDesk {
 protected:
  void SetUp() override {
    BattleDesk::SetUp();
    // Numbers that spread over [0, 1), so set-ups that roll again until
    // nothing overlaps the hero come to an end.
    fallback = [k = 0]() mutable { return std::fmod(0.6180339887 * ++k, 1.0); };
    Prepare();
  }
  // A new game's world with the field window shown.
  void Prepare() {
    G.WorldMap = std::string(200 * 150, '0');
    G.WorldPos = 4606;
    G.EnemyLevel = 1;
    G.MusicBattle = "/m/Battle.mid";
    G.MusicBoss1 = "/m/Boss1.mid";
    audio.ClearLog();
    Field().Show();
    plat::Pump();
  }
  void Start(BattleStarter s) { game::BattleStartSequence(s, Field(), Field().Main.surface); }
  // A random battle from the world map on the given tile.
  void WorldBattleOn(char tile) {
    G.WorldMap[static_cast<size_t>(G.WorldPos)] = tile;
    G.EncounterSteps = 1;
    Start(BattleStarter::World);
    ASSERT_TRUE(BattleF().Visible());
    BattleF().Hide();
    Field().Show();
    plat::Pump();
  }
  static bool HasPicture(const plat::Surface& s, const std::string& name) {
    return s.Picture().pixels == assets::Picture(name).pixels;
  }
  bool Played(const std::string& path) const {
    const auto& log = audio.Log();
    return std::find(log.begin(), log.end(), "FileName " + path) != log.end();
  }
};

TEST_F(BattleStart, CountdownStartsABattleAtOneAndRollsAgainBelowZero) {
  struct Case {
    BattleStarter starter;
    uint8_t dungeonNo;
    int16_t count;
    double r;       // the re-roll's random number
    bool battle;
    int16_t after;  // the count after the step
  };
  const Case cases[] = {
      {BattleStarter::World, 0, 5, 0.5, false, 4},
      {BattleStarter::World, 0, 0, 0.0, false, 10},
      {BattleStarter::World, 0, 0, 0.99999, false, 39},
      {BattleStarter::Dungeon, 0, 0, 0.0, false, 30},
      {BattleStarter::Dungeon, 2, 0, 0.99999, false, 59},
      {BattleStarter::Dungeon, 5, 0, 0.5, false, 45},
      {BattleStarter::Dungeon, 1, 0, 0.99999, false, 79},
      {BattleStarter::Dungeon, 6, 0, 0.0, false, 50},
      {BattleStarter::Dungeon, 7, 0, 0.99999, false, 69},
  };
  for (const Case& c : cases) {
    G.DungeonNo = c.dungeonNo;
    G.InDungeon = c.starter == BattleStarter::Dungeon ? 1 : 0;
    G.EncounterSteps = c.count;
    randoms = {c.r};
    Start(c.starter);
    EXPECT_EQ(BattleF().Visible(), c.battle);
    EXPECT_EQ(G.EncounterSteps, c.after) << "dungeon " << int(c.dungeonNo) << " from " << c.count;
  }
  G.InDungeon = 0;
  G.EncounterSteps = 1;
  Start(BattleStarter::World);
  EXPECT_TRUE(BattleF().Visible());
  EXPECT_EQ(G.EncounterSteps, 0) << "the battle's step leaves 0; the next step rolls";
}

TEST_F(BattleStart, WorldBattleSetsUpTheFieldAndHandsOverToTheBattleWindow) {
  G.WorldMap[4606] = '3';
  G.EncounterSteps = 1;
  randoms = {0.5};  // the enemy count
  G.EnemyShotDir[12] = 4;
  G.InputLocked = -1;
  Start(BattleStarter::World);

  const game::BattleFWindow& b = BattleF();
  EXPECT_TRUE(HasPicture(b.Main.surface, "BtHikei2"));
  EXPECT_TRUE(HasPicture(b.Hikei.surface, "BtHikei2"));
  EXPECT_EQ(G.BattleTerrain, 1);
  EXPECT_EQ(G.HeroX, 188);
  EXPECT_EQ(G.HeroY, 204);
  EXPECT_EQ(G.EnemyCount, 6) << "Int(6.99999 x 0.5 + 3)";
  for (int i = 0; i < G.EnemyCount; ++i) {
    EXPECT_EQ(G.EnemyAlive[i], -1);
    EXPECT_EQ(G.EnemyName[i], "不作リンゴ") << "enemy level 1";
  }
  EXPECT_EQ(G.EnemyShotDir[12], 0);
  EXPECT_GE(G.ObstacleCount, 1);
  EXPECT_EQ(G.ObstacleKind[0], 2) << "trees on terrain 1";
  EXPECT_EQ(G.EnemyAiOn, 255);
  EXPECT_EQ(G.HeroShotsOn, 255);
  EXPECT_EQ(G.EnemyShotsOn, 255);
  EXPECT_TRUE(b.Timer1.Enabled());
  EXPECT_EQ(G.InputLocked, 0);
  EXPECT_EQ(G.BattleStarting, 0);
  EXPECT_EQ(G.BattleCount, 1);
  EXPECT_TRUE(Played("/m/Battle.mid"));
  EXPECT_TRUE(audio.DeviceOpen()) << "the sounds were bound to the battle window";
  EXPECT_TRUE(b.Visible());
  EXPECT_FALSE(Field().Visible());

  // The obstacles were drawn into Main's background once.
  const int ox = G.ObstacleX[0] + 20, oy = G.ObstacleY[0] + 20;
  EXPECT_NE(b.Main.surface.Target().At(ox, oy), assets::Picture("BtHikei2").At(ox, oy));

  EXPECT_EQ(b.LoopStarted, 0) << "the loop starts at the activation, after the starter";
  plat::Pump();
  EXPECT_EQ(b.LoopStarted, -1);
}

TEST_F(BattleStart, OtherTilesKeepThePreviousBackgroundAndTerrain) {
  struct Case {
    char tile;
    const char* picture;
    int terrain;
    int obstacle;
  };
  const Case cases[] = {
      {'4', "BtHikei3", 2, 3}, {'8', "BtHikei3", 2, 3}, {'0', "BtHikei1", 0, 1},
      {'2', "BtHikei1", 0, 1}, {'5', "BtHikei4", 3, 1},
  };
  for (const Case& c : cases) {
    WorldBattleOn(c.tile);
    EXPECT_TRUE(HasPicture(BattleF().Main.surface, c.picture)) << "tile " << c.tile;
    EXPECT_EQ(G.BattleTerrain, c.terrain) << "tile " << c.tile;
    EXPECT_EQ(G.ObstacleKind[0], c.obstacle) << "tile " << c.tile;
  }
}

TEST_F(BattleStart, EveryTwelfthRandomBattleRaisesTheEnemyLevel) {
  G.BattleCount = 10;
  G.EnemyLevel = 3;
  WorldBattleOn('0');
  EXPECT_EQ(G.BattleCount, 11);
  EXPECT_EQ(G.EnemyLevel, 3);
  WorldBattleOn('0');
  EXPECT_EQ(G.BattleCount, 12);
  EXPECT_EQ(G.EnemyLevel, 4);

  // Boss battles do not count.
  G.BossBattle = -1;
  G.DungeonNo = 0;
  Start(BattleStarter::DungeonBoss);
  EXPECT_EQ(G.BattleCount, 12);
  EXPECT_EQ(G.EnemyLevel, 4);

  // Dungeon battles count, with 5 to 9 enemies.
  G.BossBattle = 0;
  G.BattleCount = 23;
  G.InDungeon = 1;
  G.EncounterSteps = 1;
  randoms = {0.0};
  Start(BattleStarter::Dungeon);
  EXPECT_EQ(G.EnemyCount, 5);
  EXPECT_EQ(G.BattleCount, 24);
  EXPECT_EQ(G.EnemyLevel, 5);
  EXPECT_TRUE(HasPicture(BattleF().Main.surface, "BtHikei5"));
}

// The longest games: the enemy level stops at the largest byte (reached on
// the 3,048th random battle) and the battle count at the largest 16-bit
// value; every later battle starts normally instead of overflowing.
TEST_F(BattleStart, CountersStopAtTheirCeilingsAndPlayGoesOn) {
  struct Case {
    int16_t count;
    uint8_t level;
    int16_t countAfter;
    uint8_t levelAfter;
  } cases[] = {
      {3047, 254, 3048, 255},    // the 3,048th battle raises the last level
      {3059, 255, 3060, 255},    // the next raise would pass a byte
      {11, 255, 12, 255},        // a top level from a save, at any count
      {32759, 200, 32760, 201},  // the last multiple of 12 still raises
      {32766, 255, 32767, 255},
      {32767, 255, 32767, 255},  // the count would pass 16 bits
      {32767, 7, 32767, 7},
  };
  for (const Case& c : cases) {
    G.BattleCount = c.count;
    G.EnemyLevel = c.level;
    WorldBattleOn('0');
    EXPECT_EQ(G.BattleCount, c.countAfter) << c.count;
    EXPECT_EQ(G.EnemyLevel, c.levelAfter) << c.count;
  }
  // Thirty battles in a row from the 3,047th, past the raise that would
  // have overflowed.
  G.BattleCount = 3047;
  G.EnemyLevel = 254;
  for (int n = 0; n < 30; ++n) WorldBattleOn('0');
  EXPECT_EQ(G.BattleCount, 3077);
  EXPECT_EQ(G.EnemyLevel, 255);
}

// The record check keeps a loaded countdown within what the rolls can give.
TEST(EncounterRolls, NoRollPassesTheLargestCountdown) {
  EXPECT_LE(game::NewGame::EncounterStepsMax, game::kMaxEncounterSteps);
  int largest = 0;
  for (uint8_t inDungeon : {0, 1})
    for (uint8_t dungeon = 0; dungeon < 8; ++dungeon) {
      const game::EncounterRoll r = game::EncounterRerollFor(inDungeon, dungeon);
      largest = std::max(largest, r.base + r.span - 1);
    }
  EXPECT_EQ(largest, game::kMaxEncounterSteps);
}

TEST_F(BattleStart, BossStartersWaitTwoSecondsAndSetUpTheirBoss) {
  struct Case {
    BattleStarter starter;
    uint8_t dungeonNo;
    int boss;
    const char* picture;
    int16_t heroY;
    bool boss1Music;
  };
  const Case cases[] = {
      {BattleStarter::DungeonBoss, 0, 0, "BtHikei5", 204, true},
      {BattleStarter::DungeonBoss, 1, 1, "BtHikei6", 204, true},
      {BattleStarter::DungeonBoss, 5, 3, "BtHikei8", 204, true},
      {BattleStarter::DungeonBoss, 7, 4, "BtHikei9", 409, false},  // the magma music goes on
      {BattleStarter::TownBoss, 0, 5, "BtHikei10", 204, false},
  };
  for (const Case& c : cases) {
    Fresh();
    Prepare();
    G.BossBattle = -1;
    G.DungeonNo = c.dungeonNo;
    G.EncounterSteps = 7;
    G.ObstacleCount = 3;  // left from an earlier battle
    for (int i = 0; i < 3; ++i) G.ObstacleKind[i] = 1;
    const double before = backend->NowMs();
    Start(c.starter);
    EXPECT_GE(backend->NowMs() - before, 2000) << "boss " << c.boss;
    EXPECT_EQ(G.BossNo, c.boss);
    EXPECT_EQ(G.EnemyCount, 1);
    EXPECT_EQ(G.EnemyAlive[0], -1);
    EXPECT_EQ(G.HeroX, 188);
    EXPECT_EQ(G.HeroY, c.heroY) << "boss " << c.boss;
    EXPECT_EQ(G.BattleTerrain, 0) << "boss battles are fought on terrain 0";
    EXPECT_TRUE(HasPicture(BattleF().Main.surface, c.picture)) << "boss " << c.boss;
    EXPECT_EQ(Played("/m/Boss1.mid"), c.boss1Music) << "boss " << c.boss;
    EXPECT_FALSE(Played("/m/Battle.mid"));
    EXPECT_TRUE(audio.DeviceOpen());
    EXPECT_EQ(G.EncounterSteps, 7) << "the countdown is untouched";
    EXPECT_FALSE(Field().Visible());
    if (c.starter == BattleStarter::TownBoss) {
      EXPECT_EQ(G.ObstacleCount, 0);
      for (int i = 0; i < 5; ++i) EXPECT_EQ(G.ObstacleKind[i], 0);
      EXPECT_EQ(BattleF().Main.surface.Target().pixels, assets::Picture("BtHikei10").pixels)
          << "no obstacle drawn on the final battle's field";
    } else {
      EXPECT_GE(G.ObstacleCount, 1);
      EXPECT_EQ(G.ObstacleKind[0], 1) << "rocks in dungeons";
    }
  }
}

TEST_F(BattleStart, CurtainCoversTheViewFromTheCentreOutAndLeavesCopyMode) {
  plat::Surface view(400, 400, plat::Rgb(0, 0, 0));
  game::CurtainWipe(view);
  EXPECT_EQ(view.drawMode, plat::MixMode::Copy);
  // Every pixel is covered; the outermost columns only by the last, white box,
  // the centre by all of them (the yellow of the first boxes merged in).
  for (int x : {0, 1, 100, 199, 200, 300, 398, 399})
    for (int y : {0, 200, 399}) EXPECT_EQ(view.Pixel(x, y), plat::Rgb(255, 255, 255)) << x << "," << y;
}

TEST_F(BattleStart, TheCurtainOnAShownViewIsAWipeOfOnePicturePerStep) {
  std::vector<std::string> log;
  plat_test::LogForm other("Other", log);
  other.Load();
  plat::TimerControl timer(other, "T", 20, true);
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  plat::Pump();
  ticks = 0;
  const int presents = backend->presents;
  const double t0 = backend->NowMs();
  game::CurtainWipe(Field().Main.surface);
  // 45 pictures about a display frame apart: the player sees the wipe.
  EXPECT_GE(backend->presents - presents, 45);
  EXPECT_GE(backend->NowMs() - t0, 44 * 16.0);
  EXPECT_LE(backend->NowMs() - t0, 46 * 16.0);
  EXPECT_EQ(ticks, 0) << "nothing is pumped during the wipe";
}

TEST_F(BattleStart, TheSameSeedGivesTheSameBattle) {
  auto run = [this] {
    Fresh();
    Prepare();
    plat::SetRandomSource(nullptr);
    plat::Randomize(12345);
    G.EnemyLevel = 9;
    G.EncounterSteps = 1;
    Start(BattleStarter::World);
    std::vector<int> table;
    for (int i = 0; i < 10; ++i) table.insert(table.end(), {G.EnemyX[i], G.EnemyY[i], G.EnemyKind[i]});
    for (int i = 0; i < 5; ++i) table.insert(table.end(), {G.ObstacleX[i], G.ObstacleY[i]});
    table.push_back(G.EnemyCount);
    table.push_back(G.ObstacleCount);
    return table;
  };
  const std::vector<int> first = run();
  EXPECT_EQ(run(), first);
}

}  // namespace
