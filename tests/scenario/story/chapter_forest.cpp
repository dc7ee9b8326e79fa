// The story's first chapter: from the program's start to the forest boss.
//
// Before: the program starts on a fresh folder (no save marker).
// Played: the title's new game (s), the prologue skipped (S); the First Town
// (the town hall's third floor tells where the forest lies), levelling on the
// grass outside the town and a night at its inn; the forest dungeon with its
// five chests (treasures 0 to 4); the forest boss, faced from below, its
// pages, the battle and the pages after it, which leave to the world map.
// After: story flag 0 (ForestBossBeaten) set, treasures 0 to 4 taken, the
// world map window active with the hero on the forest's entrance (world cell
// 8044), at level kForestBossLevel or above; nothing else of the story done.
#include <gtest/gtest.h>

#include <string>

#include "chapter_steps.h"
#include "chapters.h"
#include "game_set.h"
#include "state/level_table.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "story_player.h"

namespace story {

namespace {

using game::G;
namespace key = plat::key;

// World cells.
constexpr int kFirstTown = 4426;
constexpr int kForestEntrance = 8044;
constexpr int kGrindSpot = 4430;  // grass four cells east of the First Town (and 4431)

// First Town cells.
constexpr int kTownHall = 1102;
constexpr int kInn = 1083;
constexpr int kTownExit = 1927;  // beside the arrival cell

// Forest cells: the chests in the order of a short tour from the start, and
// the cell below the boss.
struct Chest {
  int cell, treasure;
};
constexpr Chest kForestChests[] = {{7829, 3}, {6146, 0}, {6394, 1}, {7794, 2}, {560, 4}};
constexpr int kForestBoss = 789;
constexpr int kBelowTheBoss = 889;

// The level the hero grinds to before the forest: the battle autopilot beats
// the forest boss from level 5 on; the forest's crowds (five to nine at
// once) of the enemies the grind has brought on need four more.
constexpr int kForestBossLevel = 9;

void VisitTheTownHall(StoryPlayer& p) {
  p.WalkTown(kTownHall);
  p.UntilTyped();
  if (G.TalkId != 9 || !IsSet(G.ChoicePending)) p.Fail("the town hall's floors were not offered");
  p.Answer('3');  // the third floor: the information centre
  p.PagesUntilClosed();
  p.Log("the town hall told where the forest lies");
}

void RestAtTheInn(StoryPlayer& p) {
  p.WalkTown(kInn);
  p.UntilTyped();
  RestAtTheOffer(p);
}

void LeaveTheTown(StoryPlayer& p) {
  p.WalkTown(kTownExit);
  p.Until([&] { return p.Active("MainF"); }, 20000, "the world map after the First Town");
}

void TheForest(StoryPlayer& p) {
  p.WalkWorld(kForestEntrance);
  p.Until([&] { return p.Active("DangF"); }, 20000, "the forest");
  p.Log("in the forest");
  for (const Chest& c : kForestChests) TakeDungeonChest(p, c.cell, c.treasure);
  ExamineInDungeon(p, kBelowTheBoss, kForestBoss);
  p.PagesUntilClosed();  // the boss's pages, its battle and the pages after it
  p.Until([&] { return p.Active("MainF"); }, 30000, "the world map after the forest boss");
  if (!StoryPlayer::Flag(game::StoryFlag::ForestBossBeaten)) p.Fail("the forest boss's flag is not set");
  p.Log("the forest boss is beaten, level " + std::to_string(StoryPlayer::Level()));
}

}  // namespace

namespace {

// From the new game's world map on.
void FromTheNewGame(StoryPlayer& p) {
  EnterTownAt(p, kFirstTown);
  VisitTheTownHall(p);
  LeaveTheTown(p);
  const auto stayAtTheInn = [&] {
    EnterTownAt(p, kFirstTown);
    RestAtTheInn(p);
    LeaveTheTown(p);
  };
  GrindWithRests(p, kGrindSpot, kForestBossLevel, stayAtTheInn);
  stayAtTheInn();
  TheForest(p);
}

}  // namespace

void PlayOpeningAndForest(StoryPlayer& p) {
  p.NewGame();
  FromTheNewGame(p);
}

namespace {

using StoryChapter = StoryChapterTest;

// The chapter's post-condition after a run of the driver that ended with
// `code` and `message`.
void ExpectTheForestDone(const StoryPlayer& story, int code, const std::string& message) {
  EXPECT_EQ(code, 0) << message << "\n" << story.LogText();
  ASSERT_TRUE(story.Finished()) << story.LogText();
  EXPECT_EQ(story.Failure(), "") << story.LogText();
  std::printf("%s", story.LogText().c_str());
  EXPECT_TRUE(StoryPlayer::Flag(game::StoryFlag::ForestBossBeaten));
  for (int flag = 1; flag < game::StoryFlag::Count; ++flag) EXPECT_FALSE(StoryPlayer::Flag(flag)) << "story flag " << flag;
  for (int t = 0; t < game::Treasure::Count; ++t) EXPECT_EQ(StoryPlayer::Taken(t), t <= 4) << "treasure " << t;
  EXPECT_TRUE(story.Active("MainF"));
  EXPECT_EQ(G.WorldPos, kForestEntrance);
  EXPECT_GE(StoryPlayer::Level(), kForestBossLevel);
}

// From a fresh folder to the forest boss's end, by keys only.
TEST_F(StoryChapter, DISABLED_OpeningAndForest) {
  StoryPlayer story([](StoryPlayer& p) { PlayOpeningAndForest(p); });
  const int code = RunStory(story, 36000);
  ExpectTheForestDone(story, code, message_);
}

// The same with a hero made strong by hand on the new game's world map (a
// level of 15 through the experience rule), for working on the walks and
// pages while the battles are still lost at level 1.
TEST_F(StoryChapter, DISABLED_OpeningAndForestWithAStrongHero) {
  StoryPlayer story([](StoryPlayer& p) {
    p.NewGame();
    std::string error;
    if (!drive::GameSet("Sc", std::to_string(game::LevelThreshold(14)), error)) p.Fail(error);
    FromTheNewGame(p);
  });
  const int code = RunStory(story, 36000);
  ExpectTheForestDone(story, code, message_);
}

}  // namespace

}  // namespace story
