// The story, chapter 4: Crysta's hint, the face woods with the explorer's
// diary and the seven quiz tablets, the lizard and the holy statue, and the
// first flight.
//
// Before: story flags 0 to 5 set; treasures 0 to 23 taken; the hero on the
// world map on the First Town's cell 4426.
// After: story flag 6 set as well; treasures 24 to 29 taken; the holy statue
// (item 15) owned; all seven tablets answered right (QuizPower 140); the
// magma entrance open on the world map; the hero on the world map, landed by
// flight on the grass cell 10758 right below Far East Town (10558);
// level at least kWoodsLevel.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "chapter_run.h"
#include "chapters.h"
#include "dev_setup.h"
#include "field/world_map.h"
#include "flight.h"
#include "floor_walk.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "story_player.h"

namespace story {

namespace {

using game::G;

// The world map.
constexpr int kDesertSouthEastCell = 25047;
constexpr int kFaceWoodsEntrance = 13487;  // the chin of the face-shaped wood
constexpr int kFaceWoodsArrival = 13687;   // where its exits and the lizard leave the hero
constexpr int kWoodsGrindCell = 13689;     // grass below the wood, to level up on
constexpr int kFarEastTownCell = 10558;
constexpr int kLandingCell = 10758;        // the grass right below Far East Town

// The level to reach before the woods: the battle autopilot beats the lizard
// from level 10 on (weakened by half the tablets' power); two more for the
// woods' random battles, which grow with the battle count.
constexpr int kWoodsLevel = 12;

// The desert south-east: Crysta, and the cells to keep off (its exit and the
// passage to the desert town).
constexpr int kCrysta = 7990, kDesertSouthEastExit = 16834, kDesertPassage = 8252;

// The face woods: the exits, the diary, the lizard's raised ground.
constexpr int kWoodsExitFirst = 5188, kWoodsExitLast = 5191;
constexpr int kDiary = 4409, kLizard = 686;

// The seven tablets and the answer a player who knows the game gives.
struct Tablet {
  int cell;
  char answer;
};
const std::vector<Tablet> kTablets = {
    {4869, '2'},  // the ice spell's first snowballs: 4
    {4906, '2'},  // the forest boss's hit points: 470
    {3733, '3'},  // the people in the desert castle: 7
    {3529, '1'},  // how the hero flies: wings
    {2889, '2'},  // the hero's level: the middle answer is always the level
    {2631, '3'},  // the hero's sex: nobody knows
    {2164, '3'},  // the opening's white characters: 305
};
constexpr int kFullQuizPower = 140;

// The chests (treasures 24 to 29).
struct Chest {
  int cell;
  int treasure;
};
const std::vector<Chest> kWoodsChests = {{4133, 24}, {3803, 25}, {2783, 26}, {2320, 27}, {1819, 28}, {486, 29}};

char Digit(int cell) {
  const std::string& map = G.DungeonMaps[game::DungeonMapSlot()];
  return cell >= 0 && cell < static_cast<int>(map.size()) ? map[static_cast<size_t>(cell)] : '0';
}

// Crysta, the crystal's spirit, waits in the desert south-east: with the
// holy vessel found she names the woods shaped like a face.
void VisitCrysta(StoryPlayer& p) {
  p.WalkWorld(kDesertSouthEastCell);
  p.Until([&] { return p.Active("DangF") && G.DungeonNo == game::Dungeon::DesertSouthEast; }, 20000,
          "the desert south-east");
  const FloorRules rules("dang2");
  auto keepOff = [](int cell) {
    return Digit(cell) == '4' || cell == kDesertSouthEastExit || cell == kDesertPassage;
  };
  if (!WalkFloor(p, rules, kCrysta, keepOff)) p.Fail("the way to Crysta");
  OpenFacedScript(p, "Crysta's words");
  p.Log("Crysta's hint");
  p.PagesUntilClosed();
  WalkFloor(p, rules, kDesertSouthEastExit, keepOff);
  p.Until([&] { return p.Active("MainF"); }, 20000, "out of the desert south-east");
}

// Faces a quiz tablet: its question, the answer, the comment and the power.
void AnswerTablet(StoryPlayer& p, const Tablet& tablet) {
  OpenFacedScript(p, "the tablet's question");
  const int power = G.QuizPower;
  AnswerQuestion(p, tablet.answer, "the tablet's question");
  p.PagesUntilClosed();
  if (G.QuizPower <= power) p.Fail("the answer at tablet " + std::to_string(tablet.cell) + " was not right");
  if (Digit(tablet.cell) != '1') p.Fail("the tablet at " + std::to_string(tablet.cell) + " did not vanish");
  p.Log("tablet " + std::to_string(tablet.cell) + " answered, power " + std::to_string(G.QuizPower));
}

// The woods' tasks: the diary first, then the nearest chest or tablet each
// time, then the lizard.
void PlayWoods(StoryPlayer& p) {
  const FloorRules rules("dang4");
  auto keepOff = [](int cell) {
    return Digit(cell) == '2' || (cell >= kWoodsExitFirst && cell <= kWoodsExitLast);
  };
  if (!WalkFloor(p, rules, kDiary, keepOff, kFromBelow)) p.Fail("the way to the diary");
  OpenFacedScript(p, "the explorer's diary");
  p.PagesUntilClosed();
  p.Log("the explorer's diary read");

  std::vector<Errand> errands;
  for (const Chest& c : kWoodsChests) errands.push_back({c.cell, kAnySide, [&p, c] { TakeChestHere(p, c.treasure); }});
  for (const Tablet& t : kTablets) errands.push_back({t.cell, kFromBelow, [&p, t] { AnswerTablet(p, t); }});
  RunErrands(p, rules, std::move(errands), keepOff, kLizard, kFromBelow);
  if (G.QuizPower != kFullQuizPower) p.Fail("the tablets' power is " + std::to_string(G.QuizPower));

  if (!WalkFloor(p, rules, kLizard, keepOff, kFromBelow)) p.Fail("the way to the raised ground");
  p.Log("the lizard");
  OpenFacedScript(p, "the raised ground");
  for (int pages = 0; G.DgAnswerPending == 0; ++pages) {
    if (pages > 5 || G.DgMessageOpen == 0) p.Fail("the raised ground asks nothing");
    p.Next();
    p.Wait(50);
  }
  AnswerQuestion(p, '1', "the raised ground's question");
  p.PagesUntilClosed();
  p.Until([&] { return p.Active("MainF"); }, 30000, "back on the world map after the lizard");
  if (!StoryPlayer::Flag(game::StoryFlag::HolyStatueFound)) p.Fail("the holy statue not found");
  if (G.WorldPos != kFaceWoodsArrival) p.Fail("the lizard left the hero on world cell " + std::to_string(G.WorldPos));
}

}  // namespace

void PlayFaceWoods(StoryPlayer& p) {
  VisitCrysta(p);
  p.WalkWorld(kWoodsGrindCell, {13287, 13288, 13486, 13487, 13488});
  p.GrindTo(kWoodsLevel);
  p.WalkWorld(kFaceWoodsEntrance);
  p.Until([&] { return p.Active("DangF") && G.DungeonNo == game::Dungeon::FaceWoods; }, 20000, "the face woods");
  p.Log("the face woods");
  PlayWoods(p);
  static_assert(kLandingCell == kFarEastTownCell + game::kWorldWidth);
  FlyTo(p, kLandingCell);
  p.Log("chapter 4 done, landed at world cell " + std::to_string(G.WorldPos));
}

}  // namespace story

namespace {

using story::StoryPlayer;
using StoryChapter = story::StoryChapterTest;

// Chapter 4 from what chapter 3 leaves (prepared by hand: a development
// entry only). It ends with the statue, every chest of the woods and the
// tablets' full power, landed below Far East Town.
TEST_F(StoryChapter, DISABLED_FaceWoods) {
  struct Seen {
    bool onWorldMap = false, flag6 = false, flag7 = false, magmaOpen = false;
    std::vector<int> missing;
    int worldPos = -1, statue = 0, power = 0;
  } seen;
  story::ChapterTimes times;
  auto prepare = [] {
    story::PrepareStory(game::StoryFlag::HolyVesselFound, 23);
    story::PrepareItems();
    game::G.ItemCount[game::Item::HolyStatue] = 0;  // the lizard's to give
    game::G.ItemCount[game::Item::SecretBook] = 0;  // read in the well: Sonic
    story::RaiseHero(12);
    game::G.MagicLearned[game::Spell::Sonic] = game::kFlagSet;
    game::G.WorldPos = 4426;  // the First Town's cell, where chapter 3 ends
  };
  auto look = [&](StoryPlayer& p) {
    seen.onWorldMap = p.Active("MainF");
    seen.worldPos = game::G.WorldPos;
    seen.flag6 = StoryPlayer::Flag(game::StoryFlag::HolyStatueFound);
    seen.flag7 = StoryPlayer::Flag(game::StoryFlag::ElderSatisfied);
    seen.magmaOpen = game::G.WorldMap[25716] == '7';
    seen.statue = game::G.ItemCount[game::Item::HolyStatue];
    seen.power = game::G.QuizPower;
    for (int t = 24; t <= 29; ++t)
      if (!StoryPlayer::Taken(t)) seen.missing.push_back(t);
  };
  StoryPlayer story(story::PreparedChapter(prepare, story::PlayFaceWoods, look, times));
  const auto wall = std::chrono::steady_clock::now();
  EXPECT_EQ(RunStory(story, 36000), 0) << message_ << "\n" << story.LogText();
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
  ASSERT_TRUE(times.played) << story.Failure() << "\n" << story.LogText();
  EXPECT_TRUE(seen.onWorldMap);
  EXPECT_EQ(seen.worldPos, story::kLandingCell);
  EXPECT_TRUE(seen.flag6);
  EXPECT_FALSE(seen.flag7);
  EXPECT_TRUE(seen.magmaOpen);
  EXPECT_EQ(seen.statue, 1);
  EXPECT_EQ(seen.power, story::kFullQuizPower);
  EXPECT_TRUE(seen.missing.empty()) << "treasures not taken: " << ::testing::PrintToString(seen.missing);
  std::printf("chapter 4: %.0f s virtual, %.1f s wall, %d random battles, level %d\n%s", times.virtualMs / 1000,
              wallMs / 1000, times.battles, times.level, story.LogText().c_str());
}

}  // namespace
