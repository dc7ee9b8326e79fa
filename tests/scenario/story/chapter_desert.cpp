// The story's second chapter: the desert, the king's quest, the water spirit
// and the crystal.
//
// Before: what the first chapter leaves: story flag 0 set, treasures 0 to 4
// taken, the world map window active with the hero on the forest's entrance
// (world cell 8044).
// Played: the desert town and its memo chest (treasure 5); the palace, the
// king's first audience (story flag 1, the storeroom key, the desert
// south-east cave opened on the world map); the upper floor's two doors
// opened with the key and its two chests (treasures 7 and 8); levelling on
// the sand outside the town and a rest in the palace; the desert south-east
// dungeon with its eight chests (treasures 9 to 16) and the water spirit,
// faced from above, its pages and battle (story flag 2) and the passage it
// opens back into the desert town; the king's report (story flag 3); the
// storeroom trap and the crystal's talk to its end (story flag 4).
// After: story flags 0 to 4 set, treasures 0 to 5 and 7 to 16 taken, the
// world map window active with the hero on the desert town's world cell
// (23645: a key that is no step away enters the town again), at level
// kWaterSpiritLevel or above.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "chapter_steps.h"
#include "chapters.h"
#include "game_set.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "state/level_table.h"
#include "story_player.h"

namespace story {

namespace {

using game::G;
namespace key = plat::key;
namespace flag = game::StoryFlag;

// World cells.
constexpr int kForestEntrance = 8044;
constexpr int kDesertTown = 23645;
constexpr int kDesertSouthEast = 25047;
constexpr int kGrindSpot = 23648;  // sand three cells east of the desert town

// Desert town cells.
constexpr int kMemoHouse = 3240;
constexpr int kPalaceDoor = 474;   // arrives at 1300 on the ground floor
constexpr int kDesertTownExit = 3574;

// Palace ground floor: the king and the rest area with the cells beside
// them, the stairs up (the right ones) and an exit back to the town.
constexpr int kKing = 340;
constexpr int kRestArea = 971;
constexpr int kStairsUp = 595;
constexpr int kPalaceExit = 1340;
const std::set<int> kPalaceStairs = {564, 595};

// Palace upper floor: the two doors with the cells they open from, the
// chests, the trap and the crystal's place with the cell to its left.
constexpr int kStoreDoor = 968, kStoreDoorFrom = 928;
constexpr int kTrapDoor = 1056, kTrapDoorFrom = 1096;
constexpr int kChestExp = 299, kChestSword = 1290;
constexpr int kTrap = 1016;
constexpr int kCrystal = 297, kBesideTheCrystal = 296;

// Desert south-east: the chests in the order of a short tour from the start,
// the water spirit and the cell above it (facing down, the pages after the
// battle open the passage in its place).
struct Chest {
  int cell, treasure;
};
constexpr Chest kDesertChests[] = {{15404, 9}, {14615, 10}, {11271, 11}, {10644, 12},
                                   {7422, 13}, {1110, 15},  {1389, 16},  {7344, 14}};
constexpr int kWaterSpirit = 8252;
constexpr int kAboveTheSpirit = 8122;

// The level the hero grinds to before the water spirit.
constexpr int kWaterSpiritLevel = 12;

char MapDigit(int town, int cell) { return G.TownMaps[town][static_cast<size_t>(cell)]; }

void EnterTheDesertTown(StoryPlayer& p) {
  p.WalkWorld(kDesertTown);
  p.Until([&] { return p.Active("MatiF") && G.TownNo == game::Town::DesertTown; }, 20000, "the desert town");
}

void LeaveTheDesertTown(StoryPlayer& p) {
  p.WalkTown(kDesertTownExit);
  p.Until([&] { return p.Active("MainF"); }, 20000, "the world map after the desert town");
}

void EnterThePalace(StoryPlayer& p) {
  p.WalkTown(kPalaceDoor);
  p.Until([&] { return G.TownNo == game::Town::PalaceGround && !StoryPlayer::Typing(); }, 20000, "the palace");
}

void LeaveThePalace(StoryPlayer& p) {
  p.WalkTown(kPalaceExit, kPalaceStairs);
  p.Until([&] { return G.TownNo == game::Town::DesertTown; }, 20000, "the desert town after the palace");
}

void ClimbToTheUpperFloor(StoryPlayer& p) {
  std::set<int> avoid = kPalaceStairs;
  avoid.erase(kStairsUp);
  p.WalkTown(kStairsUp, avoid);
  p.Until([&] { return G.TownNo == game::Town::PalaceUpper; }, 20000, "the palace's upper floor");
}

void GoDownToTheGroundFloor(StoryPlayer& p) {
  p.WalkTown(kStairsUp, {kChestExp, kChestSword});
  p.Until([&] { return G.TownNo == game::Town::PalaceGround; }, 20000, "the palace's ground floor");
}

void SpeakToTheKing(StoryPlayer& p) { TalkFacing(p, kKing, {380, 339, 341, 300}, kPalaceStairs); }

// Upper floor: stands at `from` facing the locked `door`; the key is used
// and Enter opens the door.
void OpenDoor(StoryPlayer& p, int from, int door, int arrow) {
  p.WalkTown(from, kPalaceStairs);
  p.UntilTyped();
  if (G.Talking == 0) p.Face(arrow);
  p.Until([] { return G.Talking != 0; }, 3000, "the key offered at door " + std::to_string(door));
  p.UntilTyped();
  p.PagesUntilClosed();
  if (MapDigit(game::Town::PalaceUpper, door) != '1') p.Fail("door " + std::to_string(door) + " did not open");
  p.Log("door " + std::to_string(door) + " opened with the key");
}

// Upper floor: a step onto a chest prompts; "1" takes it, Enter closes.
void TakePalaceChest(StoryPlayer& p, int cell, int treasure) {
  std::set<int> avoid = {kChestExp, kChestSword, kStairsUp, 564};
  avoid.erase(cell);
  p.WalkTown(cell, avoid);
  p.UntilTyped();
  if (G.TownPos != cell || !IsSet(G.ChoicePending)) p.Fail("no chest prompt at town cell " + std::to_string(cell));
  p.Answer('1');
  p.PagesUntilClosed();
  if (!StoryPlayer::Taken(treasure)) p.Fail("treasure " + std::to_string(treasure) + " was not taken");
  p.Log("treasure " + std::to_string(treasure) + " taken");
}

void TheFirstAudience(StoryPlayer& p) {
  SpeakToTheKing(p);
  p.PagesUntilClosed();  // pages 1 to 11
  if (!StoryPlayer::Flag(flag::KingQuestAccepted)) p.Fail("the king's quest was not accepted");
  if (G.ItemCount[game::Item::StoreroomKey] != 1) p.Fail("the storeroom key was not given");
  if (G.WorldMap[kDesertSouthEast] != '7') p.Fail("the desert south-east cave is not on the world map");
  p.Log("the king's quest accepted");
}

void TheUpperFloorsChests(StoryPlayer& p) {
  ClimbToTheUpperFloor(p);
  OpenDoor(p, kStoreDoorFrom, kStoreDoor, key::Down);
  TakePalaceChest(p, kChestSword, game::Treasure::PalaceChestSword);
  OpenDoor(p, kTrapDoorFrom, kTrapDoor, key::Up);
  TakePalaceChest(p, kChestExp, game::Treasure::PalaceChestExp);
  GoDownToTheGroundFloor(p);
}

void RestInThePalace(StoryPlayer& p) {
  TalkFacing(p, kRestArea, {1011, 970, 972, 931}, kPalaceStairs);
  RestAtTheOffer(p);
}

void TheWaterSpirit(StoryPlayer& p) {
  p.WalkWorld(kDesertSouthEast);
  p.Until([&] { return p.Active("DangF") && G.DungeonNo == game::Dungeon::DesertSouthEast; }, 20000,
          "the desert south-east dungeon");
  p.Log("in the desert south-east dungeon");
  for (const Chest& c : kDesertChests) TakeDungeonChest(p, c.cell, c.treasure);
  ExamineInDungeon(p, kAboveTheSpirit, kWaterSpirit);
  p.PagesUntilClosed();  // the pages, the battle, the pages after it
  if (!StoryPlayer::Flag(flag::WaterSpiritBeaten)) p.Fail("the water spirit's flag is not set");
  p.Log("the water spirit is beaten, level " + std::to_string(StoryPlayer::Level()));
  // The passage where the spirit stood leads up into the desert town.
  p.WalkDungeon(kWaterSpirit);
  p.Until([&] { return p.Active("MatiF") && G.TownNo == game::Town::DesertTown; }, 20000,
          "the desert town through the passage");
}

void TheReport(StoryPlayer& p) {
  EnterThePalace(p);
  SpeakToTheKing(p);
  if (G.TalkStep != 101) p.Fail("the king did not ask for the report");
  p.PagesUntilClosed();  // pages 101 to 105
  if (!StoryPlayer::Flag(flag::KingRewardGiven)) p.Fail("the king's reward was not given");
  p.Log("the king's report heard");
}

void TheTrapAndTheCrystal(StoryPlayer& p) {
  ClimbToTheUpperFloor(p);
  OpenDoor(p, kTrapDoorFrom, kTrapDoor, key::Up);
  p.WalkTown(kTrap);  // up through the open door: the door shuts behind the hero
  p.UntilTyped();
  if (G.Talking == 0) p.Face(key::Up);
  p.Until([] { return G.Talking != 0; }, 3000, "the storeroom trap");
  p.UntilTyped();
  p.PagesUntilClosed();
  if (MapDigit(game::Town::PalaceUpper, kTrapDoor) != '4' || MapDigit(game::Town::PalaceUpper, kCrystal) != '6')
    p.Fail("the storeroom trap did not shut the door and place the crystal");
  p.Log("shut in the storeroom");
  TalkFacing(p, kCrystal, {kBesideTheCrystal}, {kTrap});
  p.PagesUntilClosed();  // thirty pages, then out to the world map
  p.Until([&] { return p.Active("MainF"); }, 30000, "the world map after the crystal");
  if (!StoryPlayer::Flag(flag::CrystalFreed)) p.Fail("the crystal's flag is not set");
  p.Log("freed by the crystal");
}

}  // namespace

void PlayDesertAndCrystal(StoryPlayer& p) {
  EnterTheDesertTown(p);
  p.WalkTown(kMemoHouse);
  p.UntilTyped();
  p.Next();
  if (!IsSet(G.ChoicePending)) p.Fail("the memo chest's question was not asked");
  p.Answer('1');
  p.PagesUntilClosed();
  if (!StoryPlayer::Taken(game::Treasure::DesertTownMemo)) p.Fail("the memo was not taken");
  p.Log("treasure 5 taken");

  EnterThePalace(p);
  TheFirstAudience(p);
  TheUpperFloorsChests(p);
  LeaveThePalace(p);
  LeaveTheDesertTown(p);

  p.WalkWorld(kGrindSpot);
  p.GrindTo(kWaterSpiritLevel);
  EnterTheDesertTown(p);
  EnterThePalace(p);
  RestInThePalace(p);
  LeaveThePalace(p);
  LeaveTheDesertTown(p);

  TheWaterSpirit(p);
  TheReport(p);
  TheTrapAndTheCrystal(p);
}

namespace {

using StoryChapter = StoryChapterTest;

// From the state the first chapter leaves, prepared by hand on a new game's
// world map with the hero at `level` (through the experience rule), to the
// crystal's end; then the chapter's post-condition.
void RunTheDesertFrom(int level, const std::function<int(StoryPlayer&)>& run) {
  StoryPlayer story([level](StoryPlayer& p) {
    p.NewGame();
    G.StoryFlags[flag::ForestBossBeaten] = game::kFlagSet;
    for (int t = 0; t <= 4; ++t) G.TreasureTaken[t] = game::kFlagSet;
    std::string error;
    if (!drive::GameSet("Sc", std::to_string(game::LevelThreshold(level - 1)), error)) p.Fail(error);
    G.WorldPos = kForestEntrance;
    PlayDesertAndCrystal(p);
  });
  const int code = run(story);
  EXPECT_EQ(code, 0) << story.LogText();
  ASSERT_TRUE(story.Finished()) << story.LogText();
  EXPECT_EQ(story.Failure(), "") << story.LogText();
  std::printf("%s", story.LogText().c_str());
  for (int f = 0; f < game::StoryFlag::Count; ++f) EXPECT_EQ(StoryPlayer::Flag(f), f <= 4) << "story flag " << f;
  for (int t = 0; t < game::Treasure::Count; ++t)
    EXPECT_EQ(StoryPlayer::Taken(t), t <= 16 && t != game::Treasure::SecretSpot) << "treasure " << t;
  EXPECT_TRUE(story.Active("MainF"));
  EXPECT_EQ(G.WorldPos, kDesertTown);
  EXPECT_GE(StoryPlayer::Level(), kWaterSpiritLevel);
}

// At the level the first chapter grinds to.
TEST_F(StoryChapter, DISABLED_DesertAndCrystal) {
  RunTheDesertFrom(6, [this](StoryPlayer& s) { return RunStory(s, 36000); });
}

// With a hero made strong by hand (level 20), for working on the walks and
// pages while the battles are still lost on the way.
TEST_F(StoryChapter, DISABLED_DesertAndCrystalWithAStrongHero) {
  RunTheDesertFrom(20, [this](StoryPlayer& s) { return RunStory(s, 36000); });
}

}  // namespace

}  // namespace story
