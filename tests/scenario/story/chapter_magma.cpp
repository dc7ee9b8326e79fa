// The magma cave and the end of the story: the flight to the cave on its
// island, the nine chests of its two layers, the cursed diamond and its
// battle, the holy diamond; then the flight to the desert town, the king in
// the final phase, the final battle, the closing pages, the end card and the
// afterword, to the Enter on the last page that ends the program.
//
// Before: story flags 0 to 7 set, treasures 0 to 29 taken, the hero on the
// world map off any town or cave cell, the flight possible.
// After: the program has ended after the last page of the afterword; story
// flags 0 to 7 and 9 set (8, the slot jackpot, only if it was won), treasures
// 0 to 38 taken, the holy diamond (item 20) owned, bosses 4 and 5 beaten.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "chapters.h"
#include "field/dungeon_table.h"
#include "field/town_table.h"
#include "field/world_map.h"
#include "dev_setup.h"
#include "flight.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "story_player.h"

namespace story {

namespace {

using game::G;
using game::Stat;
using game::Stats;

// World cells: the cave's island lies beyond the mountains; the flight lands
// on the grass west of its mouth, and on the desert west of the desert town.
constexpr int kMagmaLanding = game::kMagmaCell - 1;
constexpr int kDesertLanding = game::kDesertTownCell - 1;

// The magma's two layers share one geometry: 70 x 100 cells, maps 6 and 7.
constexpr int kMagmaWidth = 70, kMagmaCells = 70 * 100;
constexpr int kExits[] = {6614, 6615};
constexpr int kDiamond = 264;                       // in layer 7 only
constexpr int kBelowDiamond = kDiamond + kMagmaWidth;

// The magma's chests: treasure, layer (0: map 6, 1: map 7), cell.
struct Chest {
  int treasure, layer, cell;
};
constexpr Chest kChests[] = {{30, 0, 6540}, {31, 1, 6431}, {32, 0, 5688}, {33, 0, 5331}, {34, 1, 5450},
                             {35, 0, 4764}, {36, 1, 3674}, {37, 0, 1828}, {38, 0, 1845}};

// The levels at which the battle autopilot wins the cursed diamond and the
// final battle from every start it was tried with, and two more for the hit
// points the random battles on the way cost.
constexpr int kDiamondLevel = 14 + 2;
constexpr int kFinalBattleLevel = 16 + 2;

// Desert town and palace ground floor.
constexpr int kPalaceDoor = 471;
constexpr int kBelowKing = game::TownCell::King + 40;
constexpr int kLastPage = 180;  // the step after the afterword's last page: its Enter ends the program

int Layer() { return G.DungeonNo == game::Dungeon::MagmaLayer2 ? 1 : 0; }
const std::string& LayerMap(int layer) { return G.DungeonMaps[game::Dungeon::MagmaLayer1 + layer]; }

// A place in the cave: a layer and a cell.
struct Place {
  int layer, cell;
  int Index() const { return layer * kMagmaCells + cell; }
  bool operator==(const Place&) const = default;
};

// The cells of a shortest walk from `from` to `to` over the live maps of
// both layers: a step onto a switch (tile 4) lands in the other layer on the
// same cell; lava (2) and rock (0) block; the exits and every chest but the
// goal are kept off. Empty when there is no way.
std::vector<int> MagmaRoute(Place from, Place to) {
  std::vector<int> came(2 * kMagmaCells, -1);
  std::deque<Place> queue{from};
  came[static_cast<size_t>(from.Index())] = from.Index();
  while (!queue.empty() && came[static_cast<size_t>(to.Index())] < 0) {
    const Place at = queue.front();
    queue.pop_front();
    const int x = at.cell % kMagmaWidth;
    for (const int next : {at.cell + kMagmaWidth, at.cell - 1, at.cell + 1, at.cell - kMagmaWidth}) {
      if (next < 0 || next >= kMagmaCells || (next % kMagmaWidth != x && next / kMagmaWidth != at.cell / kMagmaWidth))
        continue;
      const char d = LayerMap(at.layer)[static_cast<size_t>(next)];
      const bool goal = to == Place{at.layer, next};
      if (d != '1' && d != '3' && d != '4') continue;
      if (!goal && (d == '3' || next == kExits[0] || next == kExits[1])) continue;
      const Place there{d == '4' ? 1 - at.layer : at.layer, next};
      if (came[static_cast<size_t>(there.Index())] >= 0) continue;
      came[static_cast<size_t>(there.Index())] = at.Index();
      queue.push_back(there);
    }
  }
  if (came[static_cast<size_t>(to.Index())] < 0) return {};
  std::vector<int> cells;
  for (int i = to.Index(); i != from.Index(); i = came[static_cast<size_t>(i)]) cells.insert(cells.begin(), i % kMagmaCells);
  return cells;
}

// Walks the cave to `to`, one step at a time (each step may meet a battle,
// which the walk fights), waiting out the fades of every layer switch.
void WalkMagma(StoryPlayer& p, Place to) {
  for (int tries = 0; !(Place{Layer(), G.DungeonPos} == to); ++tries) {
    if (tries > 2000) p.Fail("the magma walk to " + std::to_string(to.cell) + " does not arrive");
    const std::vector<int> route = MagmaRoute({Layer(), G.DungeonPos}, to);
    if (route.empty())
      p.Fail("no way in the magma from " + std::to_string(G.DungeonPos) + " to " + std::to_string(to.cell));
    const int layer = Layer();
    p.WalkDungeon(route.front());
    if (LayerMap(layer)[static_cast<size_t>(route.front())] == '4')
      p.Until([&] { return Layer() != layer && !game::IsSet(G.EffectOn); }, 10000, "the layer switch");
  }
}

// Every chest of the cave, the nearest first, each taken with 1 and closed
// with Enter.
void TakeTheChests(StoryPlayer& p) {
  for (;;) {
    const Chest* next = nullptr;
    size_t best = 0;
    for (const Chest& c : kChests) {
      if (StoryPlayer::Taken(c.treasure)) continue;
      const size_t steps = MagmaRoute({Layer(), G.DungeonPos}, {c.layer, c.cell}).size();
      if (steps > 0 && (!next || steps < best)) next = &c, best = steps;
    }
    if (!next) break;
    WalkMagma(p, {next->layer, next->cell});
    p.Until([] { return game::IsSet(G.DgMessageOpen) && G.DgEventId == 1 && !game::IsSet(G.MessageTyping); }, 5000,
            "the prompt of chest " + std::to_string(next->treasure));
    p.Answer('1');
    p.PagesUntilClosed();
    if (!StoryPlayer::Taken(next->treasure)) p.Fail("chest " + std::to_string(next->treasure) + " not taken");
    p.Log("took treasure " + std::to_string(next->treasure) + ", HP " + Stats().Text(Stat::Hp) + "/" +
          Stats().Text(Stat::HpM) + ", " + std::to_string(p.Battles()) + " battles so far");
  }
  for (const Chest& c : kChests)
    if (!StoryPlayer::Taken(c.treasure)) p.Fail("treasure " + std::to_string(c.treasure) + " cannot be reached");
}

// The magma: in by its mouth, the chests, the cursed diamond faced from
// below in layer 7, its battle and pages; the script leaves to the world map.
void PlayMagma(StoryPlayer& p) {
  p.GrindTo(kDiamondLevel);
  FlyTo(p, kMagmaLanding);
  p.WalkWorld(game::kMagmaCell);
  p.Until([&] { return p.Active("DangF"); }, 5000, "the magma cave");
  TakeTheChests(p);
  WalkMagma(p, {1, kBelowDiamond});
  p.Face(plat::key::Up);
  p.Key(plat::key::Enter);
  p.Until([] { return game::IsSet(G.DgMessageOpen) && G.DgEventId == 2; }, 5000, "the cursed diamond's script");
  p.PagesUntilClosed();
  p.Until([&] { return p.Active("MainF"); }, 10000, "the world map after the magma");
  if (!StoryPlayer::Flag(game::StoryFlag::FinalPhase)) p.Fail("no final phase after the diamond");
  if (G.ItemCount[game::Item::HolyDiamond] < 1) p.Fail("no holy diamond");
  p.Log("the holy diamond, level " + Stats().Text(Stat::Lv));
}

// The king in the final phase: his pages, the final battle, the closing
// pages and the afterword; the last Enter ends the program.
void PlayTheKing(StoryPlayer& p, const std::function<void()>& beforeTheLastKey) {
  p.WalkWorld(kMagmaLanding);  // off the cave's mouth: any key there would enter it again
  p.GrindTo(kFinalBattleLevel);
  FlyTo(p, kDesertLanding);
  p.WalkWorld(game::kDesertTownCell);
  p.Until([&] { return p.Active("MatiF") && G.TownNo == game::Town::DesertTown; }, 5000, "the desert town");
  p.WalkTown(kPalaceDoor, {game::TownCell::Passage});  // the passage down to the desert cave is kept off
  p.Until([] { return G.TownNo == game::Town::PalaceGround; }, 5000, "the palace");
  p.WalkTown(kBelowKing);
  p.Face(plat::key::Up);
  p.Key(plat::key::Enter);
  p.Until([] { return game::IsSet(G.Talking) && G.TalkId == 5 && G.TalkStep == 151; }, 5000, "the king's final phase");
  // The talk spans the final battle and never closes: page on to the last
  // page (179), whose Enter ends the program.
  for (int pages = 0; G.TalkStep != kLastPage; ++pages) {
    if (pages > 100) p.Fail("the king's talk does not reach its last page");
    p.UntilTyped();
    if (StoryPlayer::BattleUp()) {
      p.Fight();
      continue;
    }
    if (G.TalkStep == kLastPage) break;
    p.Key(plat::key::Enter);
    p.Wait(20);
    p.Until([] { return !game::IsSet(G.BattleStarting); }, 60000, "the final battle's start");
  }
  p.UntilTyped();
  p.Log("the last page: level " + Stats().Text(Stat::Lv) + ", " + std::to_string(p.Battles()) + " battles");
  beforeTheLastKey();
  p.FinalKey(plat::key::Enter);
}

}  // namespace

void PlayMagmaAndEnding(StoryPlayer& p) {
  p.Log("chapter 6: the magma and the ending");
  const double start = p.Now();
  const auto wall = std::chrono::steady_clock::now();
  PlayMagma(p);
  PlayTheKing(p, [&] { LogChapterTime(p, "chapter 6", start, wall); });
}

// --- Development entry -----------------------------------------------------

namespace {

using StoryChapter = StoryChapterTest;

// From a new game with the state chapter 5 leaves written by hand: flags 0
// to 7, treasures 0 to 29, the cave entrances open, a level-17 hero flown
// to the grass beside Far East Town.
TEST_F(StoryChapter, DISABLED_MagmaAndEnding) {
  StoryPlayer story([&](StoryPlayer& p) {
    p.NewGame();
    PrepareStory(game::StoryFlag::ElderSatisfied, 29);
    PrepareItems();
    RaiseHero(17);
    FlyTo(p, game::kFarEastTownCell - 1);  // where chapter 5 leaves the hero
    // The chapter ends with the program: its time is logged on its last page.
    PlayMagmaAndEnding(p);
  });
  EXPECT_EQ(RunStory(story, 36000), 0) << message_ << "\n" << story.LogText();
  EXPECT_EQ(message_, "program ended") << story.LogText();
  EXPECT_TRUE(story.AwaitingProgramEnd());
  EXPECT_EQ(story.Failure(), "") << story.LogText();
  std::printf("%s", story.LogText().c_str());
  for (int k = 0; k < game::StoryFlag::Count; ++k) {
    if (k != game::StoryFlag::SlotJackpotGiven) {
      EXPECT_TRUE(StoryPlayer::Flag(k)) << "flag " << k;
    }
  }
  for (int t = 0; t < game::Treasure::Count; ++t) EXPECT_TRUE(StoryPlayer::Taken(t)) << "treasure " << t;
  EXPECT_GE(G.ItemCount[game::Item::HolyDiamond], 1);
  EXPECT_TRUE(game::IsSet(G.CreditsMode));
}

}  // namespace
}  // namespace story
