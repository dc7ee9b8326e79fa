// The story, chapter 3: the secret magic book of the First Town and the
// well under it, down its three floors to the holy vessel.
//
// Before: story flags 0 to 4 set; treasures 0 to 5 and 7 to 16 taken (the
// memo, treasure 5, is owned); the hero on the world map on the desert
// town's cell 23645.
// After: story flag 5 set as well; treasures 6 and 17 to 23 taken; the holy
// vessel (item 14) owned; the secret magic book read (Sonic learned); the hero on the
// world map on the First Town's cell 4426 (the guardian sends him back into
// the town, and he walks out by its west gate); level at least kWellLevel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "chapters.h"
#include "dev_setup.h"
#include "field/mati_f.h"
#include "chapter_run.h"
#include "floor_walk.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "story_player.h"

namespace story {

namespace {

using game::G;

constexpr int kFirstTownCell = 4426;  // on the world map
constexpr int kGrindCell = 4428;      // the grass two cells east of it
constexpr int kSecretSpot = 2333;     // in the First Town
constexpr int kSecretSpotPresses = 15;
constexpr int kWellMouth = 3102;
constexpr int kWestGate = 1927;
// The level to reach before going down: the battle autopilot beats the
// guardian of the third floor from level 10 on (with Sonic); two more for the
// floors' random battles on the way.
constexpr int kWellLevel = 12;

// Floor 1: the ladder up, the stairs down, the switch that opens the way to
// them, and its chests (treasures 17 to 19).
constexpr int kFloor1Ladder = 1889, kFloor1Stairs = 2009, kFloor1Switch = 526;
// Floor 2: the ladder, the stairs behind the sealed door, the tablet; the
// four sides of the door's puzzle, each base floor and then its three
// trick floors counter-clockwise, as the tablet says; its chest (20).
constexpr int kFloor2Ladder = 1769, kFloor2Stairs = 1889, kFloor2Tablet = 1293, kFloor2Door = 2369;
constexpr int kFloor2Sides[4][4] = {
    {629, 747, 869, 751},      // north
    {1810, 1932, 1814, 1692},  // west
    {2969, 2851, 2729, 2847},  // south
    {1848, 1726, 1844, 1966},  // east
};
// Floor 3: the ladder, the tablet, the guardian; its chests (21 to 23).
constexpr int kFloor3Ladder = 1769, kFloor3Tablet = 1173, kGuardian = 1889;

struct Chest {
  int cell;
  int treasure;
};
const std::vector<Chest> kFloor1Chests = {{1747, 17}, {1672, 18}, {2503, 19}};
const std::vector<Chest> kFloor2Chests = {{2129, 20}};
const std::vector<Chest> kFloor3Chests = {{1370, 21}, {2324, 22}, {2409, 23}};

char Digit(int cell) {
  const std::string& map = G.DungeonMaps[game::DungeonMapSlot()];
  return cell >= 0 && cell < static_cast<int>(map.size()) ? map[static_cast<size_t>(cell)] : '0';
}

// Works the switch or reads the tablet at `cell` (from below), to its end.
void Examine(StoryPlayer& p, const FloorRules& rules, int cell, const std::function<bool(int)>& keepOff) {
  if (!WalkFloor(p, rules, cell, keepOff, kFromBelow)) p.Fail("the way to dungeon cell " + std::to_string(cell));
  OpenFacedScript(p, "the script at dungeon cell " + std::to_string(cell));
  p.PagesUntilClosed();
}

// The chests of a floor as errands.
std::vector<Errand> ChestErrands(StoryPlayer& p, const std::vector<Chest>& chests) {
  std::vector<Errand> errands;
  for (const Chest& c : chests) errands.push_back({c.cell, kAnySide, [&p, c] { TakeChestHere(p, c.treasure); }});
  return errands;
}

// Takes the stairs (or ladder) at `cell` and waits for the floor it leads to.
void TakeStairs(StoryPlayer& p, const FloorRules& rules, int cell, int floor, const std::function<bool(int)>& keepOff) {
  WalkFloor(p, rules, cell, keepOff);
  p.Until([&] { return G.WellFloor == floor && DungeonTakesKeys(p); }, 20000,
          "well floor " + std::to_string(floor));
  p.Log("well floor " + std::to_string(floor));
}

// The secret spot: with the memo owned, the fifteenth z on it finds the book.
void FindSecretBook(StoryPlayer& p) {
  p.WalkTown(kSecretSpot);
  if (G.TownPos != kSecretSpot) p.Fail("the secret spot not reached");
  for (int i = 0; i < kSecretSpotPresses && !G.Talking; ++i) p.Char('z');
  p.Until([] { return G.Talking != 0 && G.TownMessageTyping == 0; }, 10000, "the secret spot's find");
  p.PagesUntilClosed();
  if (!StoryPlayer::Taken(game::Treasure::SecretSpot)) p.Fail("the secret magic book not found");
  p.Log("the secret magic book found");
}

// Reads the secret magic book from the item window (A, then a double click
// on its entry): the hero learns Sonic, the spell the guardian fears most.
// The book is not listed in battle, so a player reads it before going on.
void ReadSecretBook(StoryPlayer& p) {
  p.Char('a');
  p.Until([&] { return p.Visible("ItemF"); }, 5000, "the item window");
  int x = 0, y = 0, scroll = 0;
  if (!scenario::pilot_detail::ListEntryPoint("ItemF", "IList", game::Item::SecretBook, x, y, scroll) || scroll != 0)
    p.Fail("the secret magic book is not in view in the item window");
  const plat::Form* items = StoryPlayer::FormNamed("ItemF");
  p.DblClick("ItemF", "", x - items->ClientLeft(), y - items->ClientTop());
  p.Until([] { return game::IsSet(G.MagicLearned[game::Spell::Sonic]); }, 5000, "Sonic learned from the book");
  if (p.Visible("ItemF")) p.Click("ItemF", "CC");
  p.Until([&] { return DungeonTakesKeys(p); }, 5000, "the dungeon window after the item window");
  p.Log("Sonic learned from the secret magic book");
}

void Floor1(StoryPlayer& p) {
  const FloorRules rules("dang3b1");
  auto keepOff = [](int cell) { return Digit(cell) == '3' || cell == kFloor1Ladder || cell == kFloor1Stairs; };
  RunErrands(p, rules, ChestErrands(p, kFloor1Chests), keepOff, kFloor1Switch, kFromBelow);
  Examine(p, rules, kFloor1Switch, keepOff);
  if (!game::IsSet(G.WellFlags[0])) p.Fail("the switch of well floor 1 did not work");
  TakeStairs(p, rules, kFloor1Stairs, 2, keepOff);
}

void Floor2(StoryPlayer& p) {
  const FloorRules rules("dang3b2");
  auto keepOff = [](int cell) {
    const char d = Digit(cell);
    return d == '3' || d == '7' || cell == kFloor2Ladder || cell == kFloor2Stairs;
  };
  Examine(p, rules, kFloor2Tablet, keepOff);
  for (const auto& side : kFloor2Sides)
    for (int floor : side) {
      if (!WalkFloor(p, rules, floor, keepOff)) p.Fail("the way to trap floor " + std::to_string(floor));
      p.Wait(100);
      if (G.DgMessageOpen != 0) p.PagesUntilClosed();
    }
  if (!game::IsSet(G.WellFlags[17]) || Digit(kFloor2Door) != '1') p.Fail("the sealed door of well floor 2 is still shut");
  p.Log("the sealed door is open");
  RunErrands(p, rules, ChestErrands(p, kFloor2Chests), keepOff, kFloor2Stairs, kAnySide);
  TakeStairs(p, rules, kFloor2Stairs, 3, keepOff);
}

void Floor3(StoryPlayer& p) {
  const FloorRules rules("dang3b3");
  auto keepOff = [](int cell) { return Digit(cell) == '3' || cell == kFloor3Ladder; };
  Examine(p, rules, kFloor3Tablet, keepOff);
  const std::set<int> guardianSides = {plat::key::Left, plat::key::Right, plat::key::Up};
  RunErrands(p, rules, ChestErrands(p, kFloor3Chests), keepOff, kGuardian, guardianSides);
  if (!WalkFloor(p, rules, kGuardian, keepOff, guardianSides)) p.Fail("the way to the well's guardian");
  p.Log("the well's guardian");
  OpenFacedScript(p, "the guardian's script");
  p.PagesUntilClosed();
  p.Until([&] { return p.Active("MatiF") && G.Talking == 0; }, 30000, "back in the First Town");
  if (!StoryPlayer::Flag(game::StoryFlag::HolyVesselFound)) p.Fail("the holy vessel not found");
}

}  // namespace

void PlayWellAndSecretBook(StoryPlayer& p) {
  p.WalkWorld(kGrindCell, {kFirstTownCell});
  p.GrindTo(kWellLevel);
  p.WalkWorld(kFirstTownCell);
  p.Until([&] { return p.Active("MatiF"); }, 20000, "the First Town");
  FindSecretBook(p);
  p.WalkTown(kWellMouth);
  p.Until([&] { return G.WellFloor == 1 && DungeonTakesKeys(p); }, 20000, "well floor 1");
  p.Log("well floor 1");
  ReadSecretBook(p);
  Floor1(p);
  Floor2(p);
  Floor3(p);
  p.WalkTown(kWestGate);
  p.Until([&] { return p.Active("MainF"); }, 20000, "out of the First Town");
  p.Log("chapter 3 done");
}

}  // namespace story

namespace {

using story::StoryPlayer;
using StoryChapter = story::StoryChapterTest;

// Chapter 3 from what chapter 2 leaves (prepared by hand: a development
// entry only). It ends with the vessel, the book and every chest of the
// well, on the world map at the First Town.
TEST_F(StoryChapter, DISABLED_WellAndSecretBook) {
  struct Seen {
    bool onWorldMap = false, flag5 = false, flag6 = false, book = false;
    std::vector<int> missing;
    int worldPos = -1, vessel = 0;
  } seen;
  story::ChapterTimes times;
  auto prepare = [] {
    story::PrepareStory(game::StoryFlag::CrystalFreed, 16);
    game::G.TreasureTaken[game::Treasure::SecretSpot] = 0;  // this chapter's finds
    story::PrepareItems();
    for (int item : {game::Item::SecretBook, game::Item::HolyVessel, game::Item::HolyStatue}) game::G.ItemCount[item] = 0;
    story::RaiseHero(12);
    game::G.WorldPos = 23645;  // the desert town's cell, where the crystal leaves the hero
  };
  auto look = [&](StoryPlayer& p) {
    seen.onWorldMap = p.Active("MainF");
    seen.worldPos = game::G.WorldPos;
    seen.flag5 = StoryPlayer::Flag(game::StoryFlag::HolyVesselFound);
    seen.flag6 = StoryPlayer::Flag(game::StoryFlag::HolyStatueFound);
    seen.book = StoryPlayer::Taken(game::Treasure::SecretSpot) && game::IsSet(game::G.MagicLearned[game::Spell::Sonic]);
    seen.vessel = game::G.ItemCount[game::Item::HolyVessel];
    for (int t : {6, 17, 18, 19, 20, 21, 22, 23})
      if (!StoryPlayer::Taken(t)) seen.missing.push_back(t);
  };
  StoryPlayer story(story::PreparedChapter(prepare, story::PlayWellAndSecretBook, look, times));
  const auto wall = std::chrono::steady_clock::now();
  EXPECT_EQ(RunStory(story, 36000), 0) << message_ << "\n" << story.LogText();
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
  ASSERT_TRUE(times.played) << story.Failure() << "\n" << story.LogText();
  EXPECT_TRUE(seen.onWorldMap);
  EXPECT_EQ(seen.worldPos, 4426);
  EXPECT_TRUE(seen.flag5);
  EXPECT_FALSE(seen.flag6);
  EXPECT_TRUE(seen.book);
  EXPECT_EQ(seen.vessel, 1);
  EXPECT_TRUE(seen.missing.empty()) << "treasures not taken: " << ::testing::PrintToString(seen.missing);
  std::printf("chapter 3: %.0f s virtual, %.1f s wall, %d random battles, level %d\n%s", times.virtualMs / 1000,
              wallMs / 1000, times.battles, times.level, story.LogText().c_str());
}

}  // namespace
