// The reviewers' checks end to end: each script in tests/scenario/ runs the
// whole program in-process through the headless driver from a fresh program
// folder, and the test reads the dumps it wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "app/register_game.h"
#include "autopilot.h"
#include "data_files.h"
#include "player.h"
#include "field/main_f.h"
#include "game_dump.h"
#include "game_set.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/driver.h"
#include "platform/program.h"
#include "game_folder_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs made within one test share one folder, so files a first run writes, such as the saves, are
// there for a second. The dumps are read once Run has returned. The music names in game::G are
// then those the last run left behind, which is why tests compare the dumps with them after Run
// and not before.
class Scenario : public scenario::GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    // The folder is made by the base SetUp, so its path can be taken only after that call.
    dir_ = program_.Folder();
  }
  // Runs tests/scenario/NAME.txt as a fresh start of the program. With
  // battles above 0, the autopilot walks the world map until that many
  // battles have started and plays them; with dumps too, it writes
  // DUMPS_NNN.json every 0.1 s from the first battle on.
  // With walk false the autopilot only plays the battles the script starts.
  int Run(const std::string& name, int battles = 0, const std::string& dumps = "", bool walk = true) {
    // A fresh start of the program, as the driver makes it.
    ResetProgramState();
    RegisterGame();
    // The log belongs to the fixture and outlives a run. Left uncleared, Pieces() after a second
    // run would still list the first run's music, and a test that expects a piece to be absent
    // would fail for the wrong reason.
    audio_.ClearLog();
    std::ifstream in(fs::path(PARVELIN_SOURCE_DIR) / "tests/scenario" / (name + ".txt"));
    EXPECT_TRUE(in) << name;
    plat::Driver driver;
    std::string error;
    EXPECT_TRUE(driver.Parse(in, error)) << error;
    driver.dumpHook = [this] { return drive::GameDump(&audio_); };
    driver.setHook = drive::GameSet;
    // The pilot dumps through the driver and the driver calls the pilot, both by reference, so
    // both must live until driver.Run returns. A walk target of 0 is what a caller gets with walk
    // false.
    scenario::BattlePilot player([&driver](const std::string& path) { driver.Dump(path); }, dumps,
                                 walk ? battles : 0);
    // With battles at 0 no autopilot is installed and the script's own keys are the sole input. A
    // caller with walk false must therefore still pass a number above 0 to have its battles
    // played, as the ending test does with 1.
    if (battles > 0)
      driver.pilot = [&player](plat::HeadlessBackend& b, double now) { return player(b, now); };
    // A test's own player replaces the autopilot even when battles is above 0, and stays in place
    // for further runs of the same test.
    if (pilot_) driver.pilot = pilot_;
    const int code = driver.Run(plat::ProgramEntry());
    // The driver ends with this call, so its message is kept for the tests' failure texts and
    // checks.
    message_ = driver.message;
    return code;
  }
  json Dump(const std::string& file) const {
    std::ifstream in(dir_ / file);
    if (!in) {
      // A function that returns a value can't use the ASSERT macros, so a missing dump is recorded
      // as a failure and the test goes on with an empty object.
      ADD_FAILURE() << "no dump " << file;
      return json::object();
    }
    return json::parse(in);
  }
  // The dumps NAME_000.json, NAME_001.json, ... in order.
  std::vector<json> Series(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string n = e.path().filename().string();
      // Searching backwards from position 0 can match only at the start of the name, so this is a
      // "begins with" test. The prefix needs its closing underscore: "flee_0_" keeps the dumps of
      // "flee_1_" out.
      if (n.rfind(prefix, 0) == 0 && e.path().extension() == ".json") names.push_back(n);
    }
    // A directory is listed in no set order. Sorting by name gives the order in time because the
    // numbers are padded with zeros: end_009 comes before end_010.
    std::sort(names.begin(), names.end());
    std::vector<json> out;
    for (const auto& n : names) out.push_back(Dump(n));
    return out;
  }
  // Returns a reference into the dump, so the dump must outlive it. A window the dump doesn't list
  // comes back as unloaded, invisible and inactive, which lets a test ask about a window that may
  // not be there.
  static const json& Window(const json& d, const std::string& name) {
    for (const auto& w : d["windows"])
      if (w["name"] == name) return w;
    static const json none = {{"loaded", false}, {"visible", false}, {"active", false}, {"caption", ""}};
    return none;
  }
  static bool Visible(const json& d, const std::string& name) { return Window(d, name)["visible"].get<bool>(); }
  static std::string Base(const std::string& path) { return fs::path(path).filename().string(); }
  // The pieces the music player was given, in order.
  std::vector<std::string> Pieces() const {
    std::vector<std::string> out;
    // The prefix "FileName " is nine characters long, so the path starts at index 9. A piece given
    // twice is listed twice.
    for (const std::string& line : audio_.Log())
      if (line.rfind("FileName ", 0) == 0) out.push_back(Base(line.substr(9)));
    return out;
  }

  fs::path dir_;
  std::string message_;
  std::function<double(plat::HeadlessBackend&, double)> pilot_;  // a test's own player
};

TEST_F(Scenario, StartUpReachesTheWorldMapWhereWaterOnlyTurnsTheHero) {
  ASSERT_EQ(Run("world_map"), 0) << message_;
  const json arrival = Dump("arrival.json");
  EXPECT_TRUE(Window(arrival, "MainF")["active"].get<bool>());
  EXPECT_FALSE(Window(arrival, "Title")["loaded"].get<bool>());
  EXPECT_FALSE(Window(arrival, "Start")["loaded"].get<bool>());
  // Cells are counted row by row on a map 200 cells wide: 4606 is row 23, column 6, and the step
  // right makes it 4607. Facing 1 is down, 2 left and 3 right.
  struct Case {
    const char* dump;
    int pos, facing;
  };
  // Arrival facing down; left of 4606 is water: a turn; then a step right.
  for (const Case& c : {Case{"arrival.json", 4606, 1}, Case{"water.json", 4606, 2}, Case{"right.json", 4607, 3}}) {
    const json g = Dump(c.dump)["game"];
    EXPECT_EQ(g["world_pos"], c.pos) << c.dump;
    EXPECT_EQ(g["world_facing"], c.facing) << c.dump;
    EXPECT_EQ(g["items"][0], 3) << c.dump;  // three candies
    EXPECT_EQ(g["music_piece"], Base(game::G.MusicMap)) << c.dump;
    EXPECT_EQ(g["music_loop"], 1) << c.dump;
  }
  // The counter runs down as the hero walks: with 12 in the water dump the step right leaves 11,
  // and 11 + 1 is 12 again.
  EXPECT_EQ(Dump("right.json")["game"]["encounter_steps"].get<int>() + 1,
            Dump("water.json")["game"]["encounter_steps"].get<int>());  // the turn counted no step
}

TEST_F(Scenario, ABattleWonByShootingGivesItsExperienceAndReturnsToTheWorldMap) {
  ASSERT_EQ(Run("victory", 2, "end"), 0) << message_;
  const json start = Dump("battle_start.json")["game"];
  EXPECT_EQ(start["music_piece"], Base(game::G.MusicBattle));
  // What the victory must pay is summed from the enemies alive at the start. Slots that are not
  // alive may still carry an exp value and are left out.
  int experience = 0;
  for (const auto& e : start["battle"]["enemies"])
    if (e["alive"].get<int>() != 0) experience += e["exp"].get<int>();
  ASSERT_GT(experience, 0);

  const std::vector<json> end = Series("end_");
  ASSERT_FALSE(end.empty());
  const std::string victory = Base(game::G.MusicVictory), map = Base(game::G.MusicMap);
  size_t v = 0;
  while (v < end.size() && end[v]["game"]["music_piece"] != victory) ++v;
  ASSERT_LT(v, end.size()) << "no victory music";
  // The search goes on from the victory dump, so map music from before the victory can't be taken
  // for the return.
  size_t m = v;
  while (m < end.size() && end[m]["game"]["music_piece"] != map) ++m;
  ASSERT_LT(m, end.size()) << "no world map music after the victory";
  // The dump before the victory is read next. With v at 0 the unsigned v - 1 would wrap round to a
  // huge index.
  ASSERT_GT(v, 0u);
  const json& last = end[v - 1];  // the field just before the victory
  const json& won = end[v];
  const json& back = end[m];

  EXPECT_EQ(won["game"]["music_loop"], 0);
  EXPECT_TRUE(Visible(won, "BattleF"));
  // The dumps hold the hero's values as text, hence the conversions. With Sc 4 at the start and
  // enemies worth 2 and 3, the first dump with the victory music must already show 9.
  EXPECT_EQ(std::stoi(won["game"]["stats"]["Sc"].get<std::string>()),
            std::stoi(start["stats"]["Sc"].get<std::string>()) + experience);
  // The victory piece plays 3 s (dumps 0.1 s apart).
  const double played = back["time_ms"].get<double>() - won["time_ms"].get<double>();
  // Both ends of the piece are seen only at the next dump, so the 3000 ms measured can be off by
  // one dump interval of 100 ms either way.
  EXPECT_GE(played, 2900);
  EXPECT_LE(played, 3100);
  EXPECT_FALSE(Visible(back, "BattleF"));
  EXPECT_TRUE(Window(back, "MainF")["active"].get<bool>());
  EXPECT_EQ(back["game"]["music_loop"], 1);
  EXPECT_EQ(back["game"]["world_pos"], start["world_pos"]);
  // Every drop left on the field is in the bag afterwards, and none is left.
  json expected = start["items"];
  // A drop slot holds an item id, or 255 when it is empty. Slots 1, 1, 255 raise the count of item
  // 1 by two and change nothing else.
  for (const auto& d : last["game"]["battle"]["drops"])
    if (d.get<int>() != 255) expected[d.get<int>()] = expected[d.get<int>()].get<int>() + 1;
  EXPECT_EQ(back["game"]["items"], expected);
  for (const auto& d : back["game"]["battle"]["drops"]) EXPECT_EQ(d, 255);

  const json next = Dump("next_battle.json")["game"];
  EXPECT_TRUE(Visible(Dump("next_battle.json"), "BattleF"));
  EXPECT_EQ(next["battle_count"], 2);
  for (const auto& d : next["battle"]["drops"]) EXPECT_EQ(d, 255);
}

// A new program folder gets the maps, the music, the sounds and the help of
// the game folder, never the saves a player left there.
TEST(GameFolder, OnlyTheDataFilesGoIntoANewFolder) {
  struct Case {
    const char* name;
    bool copied;
  };
  // The two .txt names show that the ending alone does not decide: the help text is copied, a
  // player's notes are not. The last name is a dump such as these tests write.
  const Case cases[] = {{"mainmap.mdt", true},   {"dang5m2.mdt", true},   {"Battle.mid", true},
                        {"Snd03.wav", true},     {"Lorvanik.txt", true},  {"save1.kvd", false},
                        {"savesub3.kvd", false}, {"savearka.kvd", false}, {"parvelin", false},
                        {"notes.txt", false},    {"end_000.json", false}};
  for (const Case& c : cases) EXPECT_EQ(drive::IsGameDataFile(c.name), c.copied) << c.name;
}

// Routes over the built world map: each key leads onto a cell the world
// window lets the hero onto, and the walk ends where it should; the sea has
// no route.
TEST(PlayerRoutes, AShortestWalkOnTheWorldMapKeepsToPassableCells) {
  const scenario::MapRoutes routes("mainmap");
  const maps::MapGrid& g = routes.Grid();
  // The steps below use 200 as the distance between rows, so any other width would make the walk
  // meaningless.
  ASSERT_EQ(g.width, 200);
  const std::vector<int> keys = routes.Route(4606, 4426);
  ASSERT_FALSE(keys.empty());
  int cell = 4606;
  for (int k : keys) {
    // Replays the keys from the start cell: down and up move by a row of 200, right and left by
    // one. Route lets its target be any kind of cell, but here the last cell is checked like the
    // others and must be passable too.
    cell += k == plat::key::Down ? 200 : k == plat::key::Up ? -200 : k == plat::key::Right ? 1 : -1;
    const int digit = g.At(cell);
    EXPECT_TRUE(digit == 0 || (digit >= 3 && digit <= 8)) << "cell " << cell << " digit " << digit;
  }
  EXPECT_EQ(cell, 4426);
  // 4606 is row 23, column 6 and 4426 is row 22, column 26: 20 columns and one row apart, so no
  // walk can take fewer than 21 keys.
  EXPECT_GE(keys.size(), 21u) << "no shorter than the straight distance";
  // With the route's first cell forbidden the walk goes round it.
  const int k0 = keys[0];
  const int first = 4606 + (k0 == plat::key::Down ? 200 : k0 == plat::key::Up ? -200 : k0 == plat::key::Right ? 1 : -1);
  const std::vector<int> around = routes.Route(4606, 4426, "", {first});
  ASSERT_FALSE(around.empty());
  EXPECT_NE(around[0], k0);
  // Forbidding a cell can only take routes away, so the walk round it may be as long as the first
  // one but never shorter.
  EXPECT_GE(around.size(), keys.size());
  // Out at sea, with no walkable cell beside it, there is no way.
  int sea = -1;
  // The margin of 201 cells at both ends keeps the rows above and below inside the map: the first
  // cell looked at reads 201 - 200 = 1.
  for (int c = 201; c < g.Size() - 201 && sea < 0; ++c) {
    bool open = false;
    // The neighbours count as well because Route accepts a target it could not walk on. A sea cell
    // beside the shore would be reached by a last step from land, so the cell wanted here has no
    // walkable cell around it.
    for (int n : {c, c - 1, c + 1, c - 200, c + 200}) open |= g.At(n) == 0 || g.At(n) >= 3;
    if (!open) sea = c;
  }
  ASSERT_GE(sea, 0);
  EXPECT_TRUE(routes.Route(4606, sea).empty());
}

TEST_F(Scenario, TheWalkerFollowsARouteToTheFirstTownFightingOnTheWay) {
  scenario::WorldWalker walker(4426);
  // Run is called without battles, so no autopilot is installed beside the walker, which plays the
  // battles it meets itself.
  pilot_ = [&walker](plat::HeadlessBackend& b, double now) { return walker(b, now); };
  ASSERT_EQ(Run("walk_to_town"), 0) << message_;
  const json town = Dump("town.json");
  EXPECT_TRUE(Window(town, "MatiF")["active"].get<bool>());
  EXPECT_FALSE(walker.Lost());
  // At least the straight distance of 21 keys. Presses that move the hero nowhere are counted too,
  // so the number may be higher.
  EXPECT_GE(walker.Steps(), 21);
  EXPECT_EQ(town["game"]["battle_count"].get<int>(), walker.Battles());
}

// A battle reached while the title's first seconds still wait below: its
// enemies must not stand still until that wait is over.
TEST_F(Scenario, AFirstBattleReachedRightAfterTheTitleMovesAtOnce) {
  using scenario::pilot_detail::FormNamed;
  // -1 stands for "not seen yet", so each time is taken once, at the first call that sees the
  // event, to within the 5 ms between calls.
  double titleMs = -1, leftTitleMs = -1, battleMs = -1, movedMs = -1;
  int16_t startX[10] = {}, startY[10] = {};
  bool right = true;
  pilot_ = [&](plat::HeadlessBackend& b, double now) {
    const plat::Form* title = FormNamed("Title");
    const plat::Form* map = FormNamed("MainF");
    const plat::Form* battle = FormNamed("BattleF");
    if (title && title->Active() && titleMs < 0) titleMs = now;
    if (titleMs >= 0 && leftTitleMs < 0 && !title->Loaded()) leftTitleMs = now;
    if (battle && battle->Visible()) {
      if (battleMs < 0) {
        battleMs = now;
        for (int i = 0; i < 10; ++i) startX[i] = game::G.EnemyX[i], startY[i] = game::G.EnemyY[i];
      } else if (movedMs < 0) {
        // Compares with the places noted at the first call that saw the battle. Only living
        // enemies count, and the bound of 10 keeps the index inside the two arrays whatever
        // EnemyCount says.
        for (int i = 0; i < game::G.EnemyCount && i < 10; ++i)
          if (game::G.EnemyAlive[i] == game::kTrue && (game::G.EnemyX[i] != startX[i] || game::G.EnemyY[i] != startY[i]))
            movedMs = now;
      }
    } else if (map && map->Visible() && map->Active() && battleMs < 0 && !game::MainF().Moving) {
      // Going right and left in turn takes steps, and so brings on a battle, without leading the
      // hero away from the start.
      scenario::pilot_detail::Press(b, right ? plat::key::Right : plat::key::Left);
      right = !right;
    }
    return now + 5;
  };
  ASSERT_EQ(Run("quick_battle"), 0) << message_;
  ASSERT_GE(leftTitleMs, 0);
  ASSERT_GE(battleMs, 0);
  // The title's 3-second wait has not ended when the battle starts.
  EXPECT_LT(battleMs, titleMs + 3000) << "the battle came too late to show the fault";
  EXPECT_LE(battleMs - leftTitleMs, 1500);
  ASSERT_GE(movedMs, 0) << "no enemy moved within a second";
  // An enemy held back by the title's wait would show here: with the title active at 1000 ms and
  // the battle up at 2000 ms, it would stand until 4000 ms, far beyond the 300 allowed.
  EXPECT_LE(movedMs - battleMs, 300);
}

TEST_F(Scenario, ClosingTheWindowAsksTheBarsQuestionAndQuitsOnYes) {
  ASSERT_EQ(Run("close"), 0) << message_;
  EXPECT_EQ(message_, "program ended");
  const json kept = Dump("kept.json");
  ASSERT_EQ(kept["msgboxes"].size(), 1u);
  EXPECT_EQ(kept["msgboxes"][0]["text"], "終了してよろしいですか？");
  EXPECT_EQ(kept["msgboxes"][0]["buttons"], "yesno");
  EXPECT_EQ(kept["msgboxes"][0]["icon"], "question");
  EXPECT_EQ(kept["msgboxes"][0]["answer"], "no");
  EXPECT_TRUE(Window(kept, "MainF")["active"].get<bool>()) << "No plays on";
  EXPECT_EQ(Dump("walked.json")["game"]["world_pos"].get<int>(), kept["game"]["world_pos"].get<int>() + 1);
  const json closed = Dump("closed.json");
  // The list of message boxes grows over the whole run, so the second question is at index 1,
  // behind the one answered with No.
  ASSERT_EQ(closed["msgboxes"].size(), 2u);
  EXPECT_EQ(closed["msgboxes"][1]["text"], "終了してよろしいですか？");
  EXPECT_EQ(closed["msgboxes"][1]["answer"], "yes");
  // The shutdown closed the music player after the map's piece.
  const std::vector<std::string>& log = audio_.Log();
  // Searched from the end, so this is the last Play in the log. In reverse order the entries
  // between rbegin and it are those written after it, and the Close must be among them. A Close
  // from an earlier change of music doesn't count.
  const auto play = std::find(log.rbegin(), log.rend(), "Play");
  ASSERT_NE(play, log.rend());
  EXPECT_NE(std::find(log.rbegin(), play, "Close"), play);
}

TEST_F(Scenario, AFailedFleeLocksTheKeysAndASuccessReturnsToTheWorldMap) {
  ASSERT_EQ(Run("flee"), 0) << message_;
  // The first try fails: locked from the key (0.1 s before the first dump)
  // until a little over 3 s later, the battle going on.
  const std::vector<json> first = Series("flee_0_");
  ASSERT_EQ(first.size(), 40u);
  // The time of the key press, worked out from the first dump, which comes 0.1 s after it.
  const double pressed = first[0]["time_ms"].get<double>() - 100;
  EXPECT_NE(first[0]["game"]["battle"]["input_locked"], 0);
  size_t freed = 0;
  while (freed < first.size() && first[freed]["game"]["battle"]["input_locked"] != 0) ++freed;
  ASSERT_LT(freed, first.size()) << "the keys stay locked";
  // The end of the lock is seen only at the first dump after it, so the time measured runs a
  // little long, which the upper limit of 3300 ms allows for.
  const double locked = first[freed]["time_ms"].get<double>() - pressed;
  EXPECT_GT(locked, 3000);
  EXPECT_LE(locked, 3300);
  EXPECT_TRUE(Visible(first[freed], "BattleF"));
  // The second try succeeds: the world map with its music where it was.
  const std::vector<json> second = Series("flee_1_");
  ASSERT_FALSE(second.empty());
  const json& out = second.back();
  EXPECT_FALSE(Visible(out, "BattleF"));
  EXPECT_TRUE(Window(out, "MainF")["active"].get<bool>());
  EXPECT_EQ(out["game"]["music_piece"], Base(game::G.MusicMap));
  EXPECT_EQ(out["game"]["music_loop"], 1);
  EXPECT_EQ(out["game"]["world_pos"], first[0]["game"]["world_pos"]);
  // Fleeing pays no experience: Sc is the same as during the battle.
  EXPECT_EQ(out["game"]["stats"]["Sc"], first[0]["game"]["stats"]["Sc"]);
  // Walking on south to the mountains: at 9406 water on the left and a
  // mountain below only turn the hero, and count no step.
  const json shore = Dump("shore.json")["game"], mountain = Dump("mountain.json")["game"];
  EXPECT_EQ(shore["world_pos"], 9406);
  EXPECT_EQ(shore["world_facing"], 2);
  EXPECT_EQ(mountain["world_pos"], 9406);
  EXPECT_EQ(mountain["world_facing"], 1);
  EXPECT_EQ(mountain["encounter_steps"], shore["encounter_steps"]);
  // The battle fled from counts as a battle, and the walk south has met no other.
  EXPECT_EQ(mountain["battle_count"], 1);
}

TEST_F(Scenario, BlowsToZeroEndInGameOverAndTheProgramsEnd) {
  EXPECT_EQ(Run("game_over"), 0);
  EXPECT_EQ(message_, "program ended");
  EXPECT_EQ(Dump("fight.json")["game"]["stats"]["Hp"], "30");
  // The last blow may take more than is left, so the value can be below zero.
  EXPECT_LE(std::stoi(Dump("after.json")["game"]["stats"]["Hp"].get<std::string>()), 0);
  const std::vector<std::string> pieces = Pieces();
  const auto battle = std::find(pieces.begin(), pieces.end(), Base(game::G.MusicBattle));
  ASSERT_NE(battle, pieces.end());
  // The search starts at the battle's piece, so the game over music must come after it, not merely
  // somewhere in the run.
  EXPECT_NE(std::find(battle, pieces.end(), Base(game::G.MusicGameOver)), pieces.end());
  EXPECT_FALSE(audio_.DeviceOpen());  // the shutdown closed the sound device
}

TEST_F(Scenario, SaveQuitStartAgainAndLoadBringsTheStateBack) {
  ASSERT_EQ(Run("save", 1), 0) << message_;
  EXPECT_EQ(message_, "program ended");
  EXPECT_EQ(fs::file_size(dir_ / "save1.kvd"), 4239u);
  EXPECT_EQ(fs::file_size(dir_ / "savearka.kvd"), 24u);
  // Taken as the state to compare with before the program is started afresh. The second run finds
  // the save files because it works in the same folder.
  const json saved = Dump("saved_state.json")["game"];
  const json afterSave = Dump("after_save.json");
  std::vector<std::string> texts;
  for (const auto& b : afterSave["msgboxes"]) texts.push_back(b["text"]);
  EXPECT_EQ(texts, (std::vector<std::string>{"セーブしますか？", "Save1にセーブしますか？", "セーブしました。"}));

  ASSERT_EQ(Run("load"), 0) << message_;
  const json question = Dump("load_window.json");
  EXPECT_EQ(Window(question, "FenuLoad")["caption"], "ロード");
  const json loadedDump = Dump("loaded.json");
  const json loaded = loadedDump["game"];
  EXPECT_FALSE(Visible(loadedDump, "FenuLoad"));
  EXPECT_TRUE(Window(loadedDump, "MainF")["active"].get<bool>());
  for (const char* key : {"world_pos", "world_facing", "enemy_level", "battle_count", "encounter_steps", "items", "stats"})
    EXPECT_EQ(loaded[key], saved[key]) << key;
  EXPECT_EQ(loaded["music_piece"], Base(game::G.MusicMap));
  EXPECT_EQ(loaded["music_loop"], 1);
  for (const auto& d : loaded["battle"]["drops"]) EXPECT_EQ(d, 255);
  const std::vector<std::string> pieces = Pieces();
  // Loading brings back a hero with experience already gained, which must not be celebrated as a
  // new level. Run has cleared the log, so level-ups from the first run can't appear here.
  EXPECT_EQ(std::find(pieces.begin(), pieces.end(), Base(game::G.MusicLevelUp)), pieces.end());
}

// One good save, then damaged files: a short, empty or missing record is
// refused with a message and nothing applied; garbage in every slot's record
// and summary neither crashes nor hangs the load window.
TEST_F(Scenario, DamagedSaveFilesAreRefusedWithoutACrash) {
  ASSERT_EQ(Run("save", 1), 0) << message_;
  std::string good;
  {
    std::ifstream in(dir_ / "save1.kvd", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(good.size(), 4239u);
  auto write = [this](const char* name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << bytes;
  };
  std::string garbage;
  // A fixed pattern, so a failure can be repeated: the first bytes are 13 and 252. Its 5000 bytes
  // are more than the 4239 of a real record, so this case tests wrong contents and not a short
  // file.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  struct Case {
    const char* name;
    std::function<void()> damage;
    bool refused;
  };
  // The garbage case comes last because it also overwrites the other slots and the summaries,
  // while the loop puts back just save1.kvd.
  const std::vector<Case> cases = {
      {"short record", [&] { write("save1.kvd", good.substr(0, 100)); }, true},
      {"empty record", [&] { write("save1.kvd", ""); }, true},
      {"missing record", [&] { fs::remove(dir_ / "save1.kvd"); }, true},
      {"garbage everywhere",
       [&] {
         for (const char* n : {"save1.kvd", "save2.kvd", "save3.kvd"}) write(n, garbage);
         for (const char* n : {"savesub1.kvd", "savesub2.kvd", "savesub3.kvd"}) write(n, garbage.substr(0, 300));
       },
       false},
  };
  for (const Case& c : cases) {
    // Starts the case from the good record, so the damage of the case before doesn't carry over.
    write("save1.kvd", good);
    c.damage();
    EXPECT_EQ(Run("load"), 0) << c.name << ": " << message_;
    const json loaded = Dump("loaded.json");
    std::vector<std::string> texts;
    for (const auto& b : loaded["msgboxes"]) texts.push_back(b["text"]);
    // The refusal may not have been answered yet when the dump is written, and then it is the open
    // box and not one of the list.
    if (loaded["open_msgbox"].is_string()) texts.push_back(loaded["open_msgbox"]);  // still on screen
    const bool refusedNow = std::find(texts.begin(), texts.end(), "データがありません。") != texts.end();
    if (c.refused) {
      EXPECT_TRUE(refusedNow) << c.name;
      EXPECT_TRUE(Visible(loaded, "FenuLoad")) << c.name;  // the player can choose again
      // 0 is the position of a program that has loaded nothing, so no part of the damaged record
      // was applied.
      EXPECT_EQ(loaded["game"]["world_pos"], 0) << c.name;
    } else {
      // Garbage of full length may be taken or turned down. Either is accepted as long as the
      // program still shows one of the two windows.
      EXPECT_TRUE(Visible(loaded, "FenuLoad") || Visible(loaded, "MainF")) << c.name;
    }
  }
}

}  // namespace

namespace {

TEST_F(Scenario, ANewGameWalksIntoTheFirstTownTalksAndWalksOut) {
  ASSERT_EQ(Run("town"), 0) << message_;
  const json arrival = Dump("arrival.json");
  EXPECT_TRUE(Window(arrival, "MatiF")["active"].get<bool>());
  EXPECT_EQ(Window(arrival, "MatiF")["caption"], "＜ファーストタウン＞");
  EXPECT_FALSE(Visible(arrival, "MainF"));
  EXPECT_EQ(arrival["game"]["town"]["town_no"], 0);
  EXPECT_EQ(arrival["game"]["town"]["town_pos"], 1928);
  EXPECT_EQ(arrival["game"]["music_piece"], Base(game::G.MusicTown));
  // The welcome page is typed, then waits for Enter.
  const json typing = Dump("typing.json")["game"];
  // The flags are -1 for true and 0 for false. While the page is being typed typing is -1. In the
  // next dump it is 0 with talking still -1: the text is complete and the talk waits for the key.
  EXPECT_EQ(typing["town"]["typing"], -1);
  EXPECT_EQ(typing["town"]["talk_id"], 1);
  const json welcome = Dump("welcome.json")["game"];
  EXPECT_EQ(welcome["town"]["typing"], 0);
  EXPECT_EQ(welcome["town"]["talking"], -1);
  // The message is kept as written in the talk, with its marks for layout and colour, not as it
  // looks on the screen.
  EXPECT_EQ(welcome["last_message"], "ようこそ！#CHR#ここは#COLOR#005ファーストタウン#/COLOR#という町です。");
  const json closed = Dump("closed.json")["game"];
  EXPECT_EQ(closed["town"]["talking"], 0);
  EXPECT_EQ(closed["town"]["talk_step"], 0);
  const json left = Dump("left.json");
  EXPECT_TRUE(Window(left, "MainF")["active"].get<bool>());
  EXPECT_FALSE(Visible(left, "MatiF"));
  // The hero comes out on the town's own cell, the one the walker test heads for.
  EXPECT_EQ(left["game"]["world_pos"], 4426);
  EXPECT_EQ(left["game"]["music_piece"], Base(game::G.MusicMap));
}

}  // namespace

namespace {

TEST_F(Scenario, TheFinalBattleAndTheEndingRunToTheEndOfTheProgram) {
  // The script walks to the battle itself, so the autopilot must not walk. The 1 is there only to
  // have it installed for the fight.
  ASSERT_EQ(Run("ending", 1, "", false), 0) << message_;
  EXPECT_EQ(message_, "program ended");
  const json palace = Dump("palace.json");
  EXPECT_EQ(palace["game"]["town"]["town_no"], 2);
  EXPECT_EQ(palace["game"]["town"]["town_pos"], 1300);
  const json king = Dump("king.json")["game"];
  EXPECT_EQ(king["town"]["talk_id"], 5);
  EXPECT_EQ(king["town"]["talk_step"], 151);
  EXPECT_EQ(king["music_piece"], Base(game::G.MusicBoss2));
  const json victory = Dump("victory.json");
  EXPECT_TRUE(Window(victory, "MatiF")["active"].get<bool>());
  EXPECT_FALSE(Visible(victory, "BattleF"));
  // The talk that led to the battle goes on after it: it stood at step 151 with the boss music and
  // is at 157, still talking, once the town window is back.
  EXPECT_EQ(victory["game"]["town"]["talk_step"], 157);
  EXPECT_EQ(victory["game"]["town"]["talking"], -1);
  EXPECT_EQ(victory["game"]["music_piece"], Base(game::G.MusicEnding));
  const json vanished = Dump("vanished.json")["game"];
  EXPECT_EQ(vanished["last_message"], "そして、消えていきました。");
  const json credits = Dump("credits.json");
  EXPECT_EQ(Window(credits, "MatiF")["caption"], "＜制作者から＞");
  EXPECT_EQ(credits["game"]["last_message"], "「Parvelin」を最後までプレイしていただき、ありがとうございました。");
  const json last = Dump("last_page.json")["game"];
  EXPECT_EQ(last["town"]["talk_step"], 180);
  EXPECT_NE(last["last_message"].get<std::string>().find("Enter"), std::string::npos);
  // The shutdown closed the player and the sound device.
  EXPECT_FALSE(audio_.DeviceOpen());
  EXPECT_EQ(audio_.OpenPiece(), "");
  EXPECT_FALSE(Window(Dump("ended.json"), "Jingle")["loaded"].get<bool>());
}

}  // namespace

TEST_F(Scenario, TheFlightStartsOnceTheStatueIsFoundAndLandsOnlyOnGrass) {
  ASSERT_EQ(Run("sky"), 0) << message_;
  EXPECT_TRUE(Visible(Dump("before_statue.json"), "MainF"));
  EXPECT_FALSE(Window(Dump("before_statue.json"), "SkyF")["visible"].get<bool>());
  const json flying = Dump("flying.json");
  EXPECT_TRUE(Visible(flying, "SkyF"));
  EXPECT_FALSE(Visible(flying, "MainF"));
  EXPECT_EQ(Window(flying, "SkyF")["caption"], "飛行中");
  EXPECT_EQ(flying["game"]["music_piece"], Base(game::G.MusicMap));  // the music goes on
  const json water = Dump("over_water.json");
  EXPECT_TRUE(Visible(water, "SkyF"));
  // 4605 is the water left of 4606 that only turned the hero on foot. In flight he passes over it,
  // and the window staying open shows that he has not landed there.
  EXPECT_EQ(water["game"]["world_pos"], 4605);
  EXPECT_EQ(water["game"]["flight_facing"], 2);
  const json landed = Dump("landed.json");
  EXPECT_TRUE(Visible(landed, "MainF"));
  EXPECT_FALSE(Visible(landed, "SkyF"));
  EXPECT_EQ(landed["game"]["world_pos"], 4606);
  // The flight went left over the water and back right to 4606, and the hero on foot keeps the
  // direction he flew in last.
  EXPECT_EQ(landed["game"]["world_facing"], 3);
  EXPECT_EQ(landed["game"]["flight_facing"], 3);
}

TEST_F(Scenario, ACandyFromTheItemWindowAndTheMagicWindowsButtonsOnTheWorldMap) {
  ASSERT_EQ(Run("items"), 0) << message_;
  const json open = Dump("item_open.json");
  EXPECT_TRUE(Visible(open, "ItemF"));
  // The world map is shut off while the item window is open and takes input again once the candy
  // is eaten.
  EXPECT_FALSE(Window(open, "MainF")["enabled"].get<bool>());
  const json candy = Dump("candy.json");
  // One of the three candies of a new game is gone.
  EXPECT_EQ(candy["game"]["items"][0], 2);
  EXPECT_EQ(candy["game"]["stats"]["Hp"], "30");  // 10 + 50, cut at 30
  EXPECT_TRUE(Window(candy, "MainF")["enabled"].get<bool>());
  EXPECT_TRUE(Visible(candy, "MainF"));
  const json closed = Dump("magic_closed.json");
  // Other boxes may have been shown in the same run, so the request to choose from the list is
  // looked for anywhere among them.
  bool asked = false;
  for (const auto& box : closed["msgboxes"]) asked = asked || box["text"] == "リストを選んでください。";
  EXPECT_TRUE(asked);
  EXPECT_EQ(closed["game"]["magic_stock"][0]["tag"], "N");
  EXPECT_TRUE(Window(closed, "MainF")["enabled"].get<bool>());
  EXPECT_EQ(closed["game"]["magic_learned"].size(), 21u);
}
