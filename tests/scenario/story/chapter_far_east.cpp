// Far East Town: the way there (on foot or by air), the elder's fifty visits and the fenced
// road they open, the slot machine at its end, the inn, and a save on the
// world map loaded again through the save window's load.
//
// Before: story flags 0 to 6 set, treasures 0 to 29 taken, the hero on the
// world map (chapter 4 lands him below the town, at 10758; any cell off a
// town or cave will do: the flight is possible), items as the chests and
// scripts gave them, at least 50 experience points.
// After: story flag 7 (the elder satisfied) set besides 0 to 6, treasures
// 0 to 29 taken, at least one slot game played, slot 1 saved and loaded
// again; the hero on the world map at kSaveCell (one cell west of the town),
// the world map active, hit and magic points full from the inn when they
// were down (less whatever the few steps after it cost in battles), the
// level as the chapter found it or a little higher (the walks fight the
// battles they meet and nothing more).
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "chapters.h"
#include "field/mati_f.h"
#include "field/message_window.h"
#include "field/town_table.h"
#include "field/world_map.h"
#include "dev_setup.h"
#include "flight.h"
#include "platform/msgbox.h"
#include "state/game_state.h"
#include "state/hero_stats.h"
#include "state/ids.h"
#include "story_player.h"

namespace story {

namespace {

using game::G;
using game::Stat;
using game::Stats;

// Far East Town lies east across the mountains: the flight lands on the
// grass west of the town, whose house stands at kFarEastTownCell.
constexpr int kFarEastLanding = game::kFarEastTownCell - 2;
constexpr int kBelowTown = game::kFarEastTownCell + 200;
constexpr int kSaveCell = game::kFarEastTownCell - 1;      // where the game is saved
constexpr int kAwayCell = game::kFarEastTownCell + 205;    // a walk away before the load

// Town cells of mati2.
constexpr int kElderDoor = game::TownCell::Elder;          // 2304: every step onto it is a visit
constexpr int kElderPorch = kElderDoor - 80;               // the road cell above his door
constexpr int kSlotSeat = 3264;                            // the slot machine (3344) is below it
constexpr int kInnDoor = 1231;
constexpr int kTownExit = 2082;
constexpr int kElderVisitsNeeded = 50;
constexpr int kSlotStake = 50;

// Answers the message box that asks or says `text` with Enter (its Yes or
// OK) once it is up.
void AnswerBox(StoryPlayer& p, const std::string& text) {
  p.Until([] { return plat::OpenMsgBox() != nullptr; }, 5000, "the box " + text);
  if (plat::OpenMsgBox()->text != text) p.Fail("the box says " + plat::OpenMsgBox()->text + " instead of " + text);
  p.Key(plat::key::Enter);
  p.Until([&] { return !plat::OpenMsgBox() || plat::OpenMsgBox()->text != text; }, 5000, "the box " + text + " answered");
}

// Opens the save window from the world map: D, then Yes to "セーブしますか？".
void OpenSaveWindow(StoryPlayer& p) {
  p.Until([&] { return p.Active("MainF"); }, 5000, "the world map before D");
  p.Char('d');
  AnswerBox(p, "セーブしますか？");
  p.Until([&] { return p.Visible("FenuSave"); }, 5000, "the save window");
}

// The stay at the inn when hit or magic points are down: step onto the inn's
// door, answer 1, read the page.
void RestIfHurt(StoryPlayer& p) {
  if (Stats().Value(Stat::Hp) >= Stats().Value(Stat::HpM) && Stats().Value(Stat::Mp) >= Stats().Value(Stat::MpM)) return;
  p.WalkTown(kInnDoor);
  p.Until([] { return game::IsSet(G.Talking) && !game::IsSet(G.TownMessageTyping); }, 5000, "the inn's offer");
  p.Answer('1');
  p.PagesUntilClosed();
  p.Log("rested at the inn: HP " + Stats().Text(Stat::Hp) + "/" + Stats().Text(Stat::HpM));
}

// Fifty visits to the elder: each step onto his door opens his talk, whose
// pages are read to the end; the fiftieth sets ElderSatisfied and opens the
// fenced road at 2704.
void VisitTheElder(StoryPlayer& p) {
  for (int visit = game::MatiF().ElderVisits + 1; !StoryPlayer::Flag(game::StoryFlag::ElderSatisfied); ++visit) {
    if (visit > kElderVisitsNeeded) p.Fail("the elder is not satisfied after 50 visits");
    if (G.TownPos == kElderDoor) p.WalkTown(kElderPorch);
    p.WalkTown(kElderDoor);
    p.Until([] { return game::IsSet(G.Talking) && G.TalkId == 8; }, 5000, "the elder's talk, visit " + std::to_string(visit));
    p.PagesUntilClosed();
  }
  if (G.TownMaps[game::Town::FarEastTown][game::TownCell::FencedRoad] != '0') p.Fail("the fenced road stayed shut");
  p.Log("the elder is satisfied after " + std::to_string(game::MatiF().ElderVisits) + " visits");
}

// One game at the slot machine at the end of the fenced road.
void PlayTheSlot(StoryPlayer& p) {
  p.WalkTown(kSlotSeat);
  const long before = Stats().Value(Stat::Sc);
  if (before < kSlotStake) p.Fail("fewer than 50 experience points for the slot machine");
  p.Key(plat::key::Enter);
  p.Until([] { return game::IsSet(G.Talking) && G.TalkId == 9; }, 5000, "the slot machine's talk");
  p.Next();  // the rules of the game
  p.Next();  // "スロットをやりますか？"
  if (!game::IsSet(G.ChoicePending)) p.Fail("the slot machine offers no game");
  p.Answer('1');
  if (Stats().Value(Stat::Sc) != before - kSlotStake) p.Fail("the slot machine took no stake");
  const std::string page = game::LastMessageText();
  const size_t result = page.rfind("#WAIT#050");
  p.Log("slot machine: " + (result == std::string::npos ? page : page.substr(result + 9)));
  p.PagesUntilClosed();
}

// What a load must bring back.
struct Snapshot {
  int worldPos = 0;
  long lv = 0, sc = 0, hpM = 0;
  std::array<int16_t, game::StoryFlag::Count> flags{};
  std::array<int16_t, game::Treasure::Count> treasures{};
  bool operator==(const Snapshot&) const = default;
  static Snapshot Take() {
    Snapshot s;
    s.worldPos = G.WorldPos;
    s.lv = Stats().Value(Stat::Lv);
    s.sc = Stats().Value(Stat::Sc);
    s.hpM = Stats().Value(Stat::HpM);
    for (int k = 0; k < game::StoryFlag::Count; ++k) s.flags[k] = G.StoryFlags[k];
    for (int t = 0; t < game::Treasure::Count; ++t) s.treasures[t] = G.TreasureTaken[t];
    return s;
  }
  std::string Text() const {
    return "cell " + std::to_string(worldPos) + ", Lv " + std::to_string(lv) + ", Sc " + std::to_string(sc);
  }
};

// Saves into slot 1 where the hero stands, walks away, then loads slot 1
// through the save window's background (which opens the load window) and
// checks that the run stands where it was saved.
void SaveAndLoad(StoryPlayer& p) {
  OpenSaveWindow(p);
  p.Click("FenuSave", "Sav1");
  AnswerBox(p, "Save1にセーブしますか？");
  AnswerBox(p, "セーブしました。");
  p.Until([&] { return !p.Visible("FenuSave"); }, 5000, "the save window closing");
  const Snapshot saved = Snapshot::Take();
  p.Log("saved in slot 1: " + saved.Text());

  p.WalkWorld(kAwayCell, {game::kFarEastTownCell});
  p.Log("walked away to " + std::to_string(G.WorldPos) + " before the load");

  OpenSaveWindow(p);
  p.Click("FenuSave", "", 150, 104);  // the background between the slots and the cancel button
  p.Until([&] { return p.Visible("FenuLoad"); }, 5000, "the load window");
  p.Click("FenuLoad", "Lod1");
  AnswerBox(p, "SAVE1をロードしますか？");
  p.Until([&] { return !p.Visible("FenuLoad") && p.Visible("MainF"); }, 5000, "the world map after the load");
  // A load begun from the save window leaves that window open, hidden behind
  // the world map the load shows: D brings it to the front, and its cancel
  // button closes it.
  OpenSaveWindow(p);
  p.Click("FenuSave", "Command1");
  p.Until([&] { return !p.Visible("FenuSave") && p.Active("MainF"); }, 5000, "the world map after the cancel");

  const Snapshot loaded = Snapshot::Take();
  p.Log("loaded slot 1: " + loaded.Text());
  if (!(loaded == saved)) p.Fail("the load did not bring back the save: " + loaded.Text() + " against " + saved.Text());
}

}  // namespace

void PlayFarEast(StoryPlayer& p) {
  p.Log("chapter 5: Far East Town");
  TravelTo(p, game::kFarEastTownCell, kFarEastLanding);
  p.Until([&] { return p.Active("MatiF") && G.TownNo == game::Town::FarEastTown; }, 5000, "Far East Town");

  VisitTheElder(p);
  PlayTheSlot(p);
  RestIfHurt(p);

  p.WalkTown(kTownExit);
  p.Until([&] { return p.Active("MainF"); }, 5000, "the world map after Far East Town");
  p.WalkWorld(kSaveCell);  // off the town's cell: any key there would enter it again
  SaveAndLoad(p);
}

// --- Development entry -----------------------------------------------------

namespace {

using StoryChapter = StoryChapterTest;

// From a new game with the state chapter 4 leaves written by hand: flags 0
// to 6, treasures 0 to 29, the cave entrances open, a level-16 hero flown
// to the grass below Far East Town, where chapter 4's flight lands.
TEST_F(StoryChapter, DISABLED_FarEast) {
  int elderVisits = 0, endCell = 0;
  bool worldMapActive = false;
  StoryPlayer story([&](StoryPlayer& p) {
    p.NewGame();
    PrepareStory(game::StoryFlag::HolyStatueFound, 29);
    PrepareItems();
    RaiseHero(16);
    FlyTo(p, kBelowTown);
    const double start = p.Now();
    const auto wall = std::chrono::steady_clock::now();
    PlayFarEast(p);
    LogChapterTime(p, "chapter 5", start, wall);
    elderVisits = game::MatiF().ElderVisits;
    endCell = G.WorldPos;
    worldMapActive = p.Active("MainF");
    p.Close();  // the run ends here: the close box and Yes to the quit question
    p.Until([] { return plat::OpenMsgBox() != nullptr; }, 5000, "the quit question");
    p.FinalKey(plat::key::Enter, 5000);
  });
  EXPECT_EQ(RunStory(story, 36000), 0) << message_ << "\n" << story.LogText();
  EXPECT_EQ(story.Failure(), "") << story.LogText();
  std::printf("%s", story.LogText().c_str());
  for (int k = 0; k <= game::StoryFlag::ElderSatisfied; ++k) EXPECT_TRUE(StoryPlayer::Flag(k)) << "flag " << k;
  EXPECT_FALSE(StoryPlayer::Flag(game::StoryFlag::FinalPhase));
  for (int t = 0; t < 30; ++t) EXPECT_TRUE(StoryPlayer::Taken(t)) << "treasure " << t;
  EXPECT_EQ(elderVisits, kElderVisitsNeeded);
  EXPECT_EQ(endCell, kSaveCell);
  EXPECT_TRUE(worldMapActive);
}

}  // namespace
}  // namespace story
