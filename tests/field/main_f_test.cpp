#include "field/main_f.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_f.h"
#include "field/scene_view.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "world_fixture.h"

namespace {

using game::G;
using game::MainF;

bool InHeroCell(int x, int y) { return x >= 200 && x < 240 && y >= 200 && y < 240; }

// Main's 40-pixel cell at view (j, i) shows tile `code` of the world strip.
bool ShowsWorldTile(int j, int i, int code) {
  const plat::Surface& main = MainF().Main.surface;
  const plat::Surface& strip = MainF().Hikei.surface;
  for (int y = 0; y < 40; y += 3)
    for (int x = 0; x < 40; x += 3) {
      if (InHeroCell(40 * j + x, 40 * i + y)) continue;
      if (main.Pixel(40 * j + x, 40 * i + y) != strip.Pixel(40 * code + x, y)) return false;
    }
  return true;
}

// Every cell of the resting view around `pos` shows its tile.
void ExpectRestingView(long pos) {
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j) {
      long cell = pos - 1005 + 200 * i + j;
      ASSERT_TRUE(ShowsWorldTile(j, i, G.WorldMap[cell] - '0')) << "view cell " << j << "," << i;
    }
}

int CountChanged(const plat::Image& a, const plat::Image& b, bool skipHero) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y) && !(skipHero && InHeroCell(x, y))) ++n;
  return n;
}

class WorldWindow : public field_test::WorldFolder {
 protected:
  void SetUp() override {
    WorldFolder::SetUp();
    plat::SetMsgResponder([this](const plat::MsgRecord&, plat::MsgAnswer& a) {
      a = answer;
      return true;
    });
    G.BattleStarting = 0;
    G.LoadingGame = 0;
    G.NewGameAfterPrologue = 0;
    G.LastMoveTime = 0;
    G.MagicLearned[20] = 0;
    G.WorldMap.clear();
    G.WorldPos = 0;
  }
  void TearDown() override {
    MainF().Unload();
    game::BattleF().Unload();
    WorldFolder::TearDown();
  }
  // A new game on a map of grass with the given cells; its activation drawn.
  void NewGame(std::string world) {
    PutWorld(world);
    MainF().Load();
    plat::Pump();
  }
  void Key(int code) {
    backend->Inject(KeyDown(code));
    plat::Pump();
  }
  plat::MsgAnswer answer = plat::MsgAnswer::No;
};

TEST_F(WorldWindow, FirstLoadWithoutASaveStartsANewGameAtTheBeach) {
  G.ItemCount[5] = 2;
  G.MagicLearned[3] = game::kTrue;
  G.DropItem[4] = 0;
  G.LoadingGame = game::kTrue;  // left alone by the first load
  game::BattleF().Unload();
  ASSERT_FALSE(game::BattleF().Loaded());
  NewGame(Grass());
  EXPECT_TRUE(MainF().Visible());
  EXPECT_TRUE(MainF().Active());
  EXPECT_TRUE(plat::MsgLog().empty()) << "no save question without a marker";
  EXPECT_EQ(G.WorldPos, 4606);
  EXPECT_EQ(G.WorldFacing, 1);
  EXPECT_EQ(G.ItemCount[0], 3);
  EXPECT_EQ(G.ItemCount[5], 0);
  EXPECT_EQ(G.MagicLearned[3], 0);
  for (uint8_t d : G.DropItem) EXPECT_EQ(d, game::NoDrop);
  EXPECT_GE(G.EncounterSteps, 5);
  EXPECT_LE(G.EncounterSteps, 44);
  EXPECT_EQ(G.MaxShots, 1);
  EXPECT_EQ(G.EnemyLevel, 1);
  EXPECT_EQ(G.LoadingGame, game::kTrue);
  EXPECT_EQ(G.WorldMap[4426], '6');
  EXPECT_EQ(G.WorldViewA, 5);
  EXPECT_EQ(G.WorldViewB, 5);
  EXPECT_EQ(G.InDungeon, 0);
  EXPECT_TRUE(game::BattleF().Loaded());
  EXPECT_FALSE(game::BattleF().Visible());
  ExpectRestingView(4606);
  G.LoadingGame = 0;
}

TEST_F(WorldWindow, StartNewGameResetsLoadingGame) {
  PutWorld(Grass());
  G.LoadingGame = game::kTrue;
  game::StartNewGame();
  plat::Pump();
  EXPECT_EQ(G.LoadingGame, 0);
  EXPECT_TRUE(MainF().Visible());
  EXPECT_EQ(G.WorldPos, 4606);
  ExpectRestingView(4606);
}

TEST_F(WorldWindow, ASaveMarkerAsksToLoadAndLeavesTheWindowHidden) {
  for (plat::MsgAnswer a : {plat::MsgAnswer::No, plat::MsgAnswer::Yes}) {
    answer = a;
    plat::ClearMsgLog();
    G.NewGameAfterPrologue = 0;
    ASSERT_TRUE(plat::files::WriteTaggedString("savearka.kvd", "ファイルはあります。"));
    PutWorld(Grass());
    MainF().Load();
    plat::Pump();
    ASSERT_EQ(plat::MsgLog().size(), 1u);
    EXPECT_EQ(plat::MsgLog()[0].text, "セーブデータがあります。ロードしますか？");
    EXPECT_EQ(plat::MsgLog()[0].buttons, plat::MsgButtons::YesNo);
    EXPECT_TRUE(MainF().Loaded());
    EXPECT_FALSE(MainF().Visible());
    EXPECT_EQ(G.NewGameAfterPrologue, a == plat::MsgAnswer::No ? game::kTrue : 0);
    EXPECT_TRUE(G.WorldMap.empty()) << "no new game yet";
    EXPECT_EQ(G.WorldPos, 0);
    MainF().Unload();
  }
}

TEST_F(WorldWindow, ARightStepDrawsTwoFramesFromTheirCornersAndTheMinimap) {
  NewGame(Grass());
  std::vector<plat::Image> mains, backs;
  game::SetStepFrameProbe([&](int) {
    mains.push_back(MainF().Main.surface.Screen());
    backs.push_back(MainF().MainS.surface.Screen());
  });
  Key(plat::key::Right);
  game::SetStepFrameProbe(nullptr);
  EXPECT_EQ(G.WorldPos, 4607);
  EXPECT_EQ(G.WorldFacing, 3);
  EXPECT_EQ(MainF().Moving, 0);
  ASSERT_EQ(mains.size(), 2u);
  const game::Corner corners[2] = {{20, 40}, {40, 40}};
  for (int f = 0; f < 2; ++f) {
    int bad = 0;
    for (int y = 0; y < 250; ++y)  // above the minimap
      for (int x = 0; x < 400; ++x)
        if (!InHeroCell(x, y) && mains[f].At(x, y) != backs[f].At(x + corners[f].x, y + corners[f].y)) ++bad;
    EXPECT_EQ(bad, 0) << "frame " << f + 1;
  }
  // The minimap lies lightened over the lower left, with the hero's row and column in blue.
  const plat::Surface& world = MainF().World.surface;
  EXPECT_EQ(world.Pixel(4607 % 200, 0), plat::Rgb(0, 0, 255));
  EXPECT_EQ(world.Pixel(0, 4607 / 200), plat::Rgb(0, 0, 255));
  const plat::Surface& main = MainF().Main.surface;
  for (int y = 0; y < 150; y += 10)
    for (int x = 0; x < 200; x += 10)
      ASSERT_EQ(main.Pixel(x, 250 + y), (backs[1].At(x + 40, 290 + y) | plat::Rgb(180, 180, 180)) & world.Pixel(x, y));
  // The next resting view shows no minimap.
  MainF().DrawMapView();
  ExpectRestingView(4607);
}

TEST_F(WorldWindow, AStepTowardWaterOrMountainOnlyTurnsTheHero) {
  struct Case { int key; long target; char code; int facing; };
  const Case cases[] = {{plat::key::Left, 4605, '1', 2}, {plat::key::Up, 4406, '2', 4},
                        {plat::key::Right, 4607, '1', 3}, {plat::key::Down, 4806, '2', 1}};
  for (const Case& c : cases) {
    std::string world = Grass();
    world[c.target] = c.code;
    NewGame(world);
    G.WorldFacing = 0;
    const plat::Image before = MainF().Main.surface.Screen();
    const int steps = G.EncounterSteps;
    Key(c.key);
    EXPECT_EQ(G.WorldPos, 4606);
    EXPECT_EQ(G.WorldFacing, c.facing);
    EXPECT_EQ(G.EncounterSteps, steps);
    const plat::Image after = MainF().Main.surface.Screen();
    EXPECT_EQ(CountChanged(before, after, true), 0) << "only the hero's cell is redrawn, key " << c.key;
    MainF().Unload();
  }
}

// The game's own world map: the start on the beach, water to its left, and a
// mountain somewhere next to walkable land.
TEST_F(WorldWindow, OnTheGamesMapTheStartFacesDownAndWaterAndMountainsOnlyTurn) {
  std::string world = plat::files::ReadTaggedString(std::string(PARVELIN_GAME_DIR) + "/mainmap.mdt");
  ASSERT_EQ(world.size(), 30000u);
  NewGame(world);
  EXPECT_EQ(G.WorldPos, 4606);
  EXPECT_EQ(G.WorldFacing, 1);
  EXPECT_EQ(G.ItemCount[0], 3);
  ExpectRestingView(4606);
  ASSERT_EQ(G.WorldMap[4605], '1');
  Key(plat::key::Left);
  EXPECT_EQ(G.WorldPos, 4606);
  EXPECT_EQ(G.WorldFacing, 2);
  long at = -1;
  for (long c = 1400; c < 29000 && at < 0; ++c)
    if (game::WorldWalkable(G.WorldMap[c] - '0') && G.WorldMap[c] != '6' && G.WorldMap[c] != '8' && G.WorldMap[c] != '7' &&
        G.WorldMap[c - 200] == '2')
      at = c;
  ASSERT_GE(at, 0) << "a mountain above walkable land";
  G.WorldPos = static_cast<int16_t>(at);
  Key(plat::key::Up);
  EXPECT_EQ(G.WorldPos, at);
  EXPECT_EQ(G.WorldFacing, 4);
}

// Whether a key handler pumps shows in a key queued behind it: a pump inside
// the handler delivers it at once.
TEST_F(WorldWindow, LeftOn1005TurnsTheHeroAndDoesNothingElse) {
  struct Case { long pos; long expectedAfter; };
  const Case cases[] = {{1005, 1005}, {1105, 1106}};
  for (const Case& c : cases) {
    std::string world = Grass();
    world[c.pos - 1] = '1';
    NewGame(world);
    G.WorldPos = static_cast<int16_t>(c.pos);
    G.WorldFacing = 1;
    backend->Inject(KeyDown(plat::key::Right));
    MainF().OnKeyDown(plat::key::Left, 0);
    EXPECT_EQ(G.WorldFacing, c.pos == 1005 ? 2 : 3);
    EXPECT_EQ(G.WorldPos, c.expectedAfter) << "from " << c.pos;
    MainF().Unload();
  }
  // Left on 1005 with grass to its left still steps nowhere.
  NewGame(Grass());
  G.WorldPos = 1005;
  Key(plat::key::Left);
  EXPECT_EQ(G.WorldPos, 1005);
  EXPECT_EQ(G.WorldFacing, 2);
}

TEST_F(WorldWindow, AnyKeyOn16850LearnsTheUltimateSpellAndHoldsTwoSeconds) {
  NewGame(Grass());
  G.WorldPos = 16849;
  const uint32_t t0 = plat::TickCount();
  Key(plat::key::Right);
  EXPECT_EQ(G.WorldPos, 16850);
  EXPECT_EQ(G.MagicLearned[20], game::kTrue);
  EXPECT_GE(plat::TickCount() - t0, 2000u);
  G.MagicLearned[20] = 0;
  const uint32_t t1 = plat::TickCount();
  Key('X');  // no arrow: learned again
  EXPECT_EQ(G.MagicLearned[20], game::kTrue);
  EXPECT_GE(plat::TickCount() - t1, 2000u);
  const uint32_t t2 = plat::TickCount();
  G.WorldPos = 16851;
  Key('X');
  EXPECT_LT(plat::TickCount() - t2, 2000u);
}

// A second arrow delivered by the step's own pump finds Moving set and is dropped.
TEST_F(WorldWindow, AnArrowDuringAStepIsDropped) {
  NewGame(Grass());
  backend->Inject(KeyDown(plat::key::Right));
  backend->Inject(KeyDown(plat::key::Down));
  plat::Pump();
  EXPECT_EQ(G.WorldPos, 4607);
  EXPECT_EQ(G.WorldFacing, 3);
  Key(plat::key::Down);
  EXPECT_EQ(G.WorldPos, 4807);
}

// A held arrow: the next key comes whenever a step has ended. The pump after
// a step hands that key to the handler again, which steps but does not pump
// once more inside it, so one pump takes at most one more step and a long
// walk never nests its handlers deeper and deeper; no key is lost.
TEST_F(WorldWindow, AHeldArrowWalksOnWithoutNestingItsSteps) {
  NewGame(Grass());
  G.EncounterSteps = 10000;  // no battle on the way
  constexpr int kKeys = 60;
  int injected = 0;
  long lastPos = 4606;
  backend->scriptStep = [&](double now) {
    if (injected < kKeys && MainF().Moving == 0 && G.WorldPos != lastPos) {
      lastPos = G.WorldPos;
      backend->Inject(KeyDown(plat::key::Right));
      ++injected;
    }
    return now + 0.05;  // looks again at the next pump
  };
  Key(plat::key::Right);
  EXPECT_LE(G.WorldPos - 4606, 2) << "one pump took every step of the walk";
  for (int i = 0; i < 10 * kKeys && G.WorldPos < 4606 + 1 + kKeys; ++i) plat::WaitPumping(0.02);
  backend->scriptStep = nullptr;
  EXPECT_EQ(injected, kKeys);
  EXPECT_EQ(G.WorldPos, 4606 + 1 + kKeys);
  EXPECT_EQ(MainF().Moving, 0);
}

// At the map's corners and beyond it every arrow only turns the hero once the
// target lies outside the map; the views draw and return.
TEST_F(WorldWindow, ArrowsAtAndBeyondTheEdgesNeverLeaveTheMap) {
  NewGame(Grass());
  struct Case { int16_t pos; int key; int16_t after; };
  const Case cases[] = {{0, plat::key::Up, 0},          {0, plat::key::Left, 0},        {0, plat::key::Right, 1},
                        {29999, plat::key::Down, 29999}, {29999, plat::key::Right, 29999},
                        {29850, plat::key::Down, 29850}, {-5, plat::key::Right, -5},    {32767, plat::key::Left, 32767}};
  for (const Case& c : cases) {
    G.WorldPos = c.pos;
    MainF().DrawMapView();
    Key(c.key);
    EXPECT_EQ(G.WorldPos, c.after) << "from " << c.pos << " key " << c.key;
    EXPECT_EQ(MainF().Moving, 0);
  }
}

TEST_F(WorldWindow, KeysAreIgnoredWhileABattleIsSetUp) {
  NewGame(Grass());
  G.BattleStarting = game::kTrue;
  Key(plat::key::Right);
  EXPECT_EQ(G.WorldPos, 4606);
  EXPECT_EQ(G.WorldFacing, 1);
  G.BattleStarting = 0;
}

TEST_F(WorldWindow, TheIdlePanelShowsAfterTwoSecondsAtRest) {
  NewGame(Grass());
  Key(plat::key::Right);
  MainF().DrawMapView();
  const plat::Image rest = MainF().Main.surface.Screen();
  plat::WaitPumping(1.5);
  EXPECT_EQ(CountChanged(rest, MainF().Main.surface.Screen(), false), 0) << "nothing before 2 seconds";
  plat::WaitPumping(1.5);
  const plat::Surface& main = MainF().Main.surface;
  // The box merges its colour into the view; the text is printed over it.
  EXPECT_EQ(main.Pixel(399, 399), rest.At(399, 399) | plat::Rgb(150, 150, 255));
  EXPECT_EQ(main.Pixel(199, 399), rest.At(199, 399));
  int text = 0, top = 400;
  for (int y = 0; y < 400; ++y)
    for (int x = 200; x < 400; ++x) {
      if (main.Pixel(x, y) == plat::Rgb(255, 100, 100)) ++text;
      if (main.Pixel(x, y) != rest.At(x, y)) top = std::min(top, y);
    }
  EXPECT_GT(text, 0);
  const int th = MainF().Main.surface.TextHeight("あ");
  EXPECT_EQ(top, 400 - 6 * th - 10);
  // Hidden, the window draws no panel.
  MainF().DrawMapView();
  MainF().Hide();
  plat::WaitPumping(2);
  EXPECT_EQ(CountChanged(rest, MainF().Main.surface.Screen(), false), 0);
}

// Each value shows on its own line: a changed Hp redraws only the first
// line, a changed ScM only the third.
TEST_F(WorldWindow, TheIdlePanelShowsTheStatisticsOnTheirLines) {
  NewGame(Grass());
  game::HeroStats& s = game::Stats();
  const std::string hp = s.Text(game::Stat::Hp), scm = s.Text(game::Stat::ScM);
  const int th = MainF().Main.surface.TextHeight("あ");
  const int top = 400 - 6 * th - 5;
  auto panel = [&] {
    MainF().DrawMapView();
    plat::WaitPumping(1.1);
    return MainF().Main.surface.Screen();
  };
  const plat::Image base = panel();
  struct Case { game::Stat stat; std::string text; int line; };
  const Case cases[] = {{game::Stat::Hp, "17", 0}, {game::Stat::ScM, "98765", 2}};
  for (const Case& c : cases) {
    const std::string old = s.Text(c.stat);
    s.SetText(c.stat, c.text);
    const plat::Image changed = panel();
    s.SetText(c.stat, old);
    int inLine = 0, elsewhere = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x)
        if (base.At(x, y) != changed.At(x, y)) (y >= top + c.line * th && y < top + (c.line + 1) * th ? inLine : elsewhere)++;
    EXPECT_GT(inLine, 0) << c.text;
    EXPECT_EQ(elsewhere, 0) << c.text;
  }
  EXPECT_EQ(s.Text(game::Stat::Hp), hp);
  EXPECT_EQ(s.Text(game::Stat::ScM), scm);
}

TEST_F(WorldWindow, TheSaveKeyAsksFirst) {
  NewGame(Grass());
  answer = plat::MsgAnswer::No;
  Key('D');
  ASSERT_EQ(plat::MsgLog().size(), 1u);
  EXPECT_EQ(plat::MsgLog()[0].text, "セーブしますか？");
  EXPECT_EQ(plat::MsgLog()[0].buttons, plat::MsgButtons::YesNo);
  EXPECT_TRUE(MainF().Active());
}

}  // namespace
