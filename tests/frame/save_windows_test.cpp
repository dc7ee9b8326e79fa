// The save and load windows driven by scripts on the headless driver: clicks
// on the slot buttons, answers to the questions, virtual time only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_f.h"
#include "field/main_f.h"
#include "field/world_map.h"
#include "frame/fenu_load.h"
#include "frame/fenu_save.h"
#include "frame/play_clock.h"
#include "frame/save_files.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/driver.h"
#include "platform/msgbox.h"
#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using plat::files::Bytes;

// A program folder of grass with the three slots empty, the game state and
// the hero as at program start, and a recording audio backend (a level-up
// plays its piece once the battle window has hung it on the statistics).
// Everything is put back afterwards.
class SaveWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetUp();
    dir_ = program_.Folder();
    dumps_ = dir_.string() + "_dumps";
    fs::remove_all(dumps_);
    fs::create_directories(dumps_);
    G.MusicMap = "Map.mid";
    G.MusicLevelUp = "LvUp.mid";
    plat::InstallAudioBackend(&audio_);
    // The window objects exist before a script names them.
    (void)MainF();
    (void)BattleF();
    (void)TimeF();
    (void)FenuSave();
    (void)FenuLoad();
    ASSERT_TRUE(plat::files::WriteTaggedString(kWorldMapFile, std::string(kWorldWidth * kWorldHeight, '0')));
    dumpHook_ = [] {
      json j;
      for (int n = 1; n <= 3; ++n) {
        j["sav"].push_back(FenuSave().SlotButton(n)->caption);
        j["lod"].push_back(FenuLoad().SlotButton(n)->caption);
      }
      j["FenuSaveLeft"] = FenuSave().Left();
      j["WorldPos"] = G.WorldPos;
      j["EncounterSteps"] = G.EncounterSteps;
      return j.dump();
    };
  }
  void TearDown() override {
    plat::InstallAudioBackend(nullptr);
    program_.TearDown();
    fs::remove_all(dumps_);
  }

  // Runs a script after entry on a fresh driver; fails the test unless the
  // script finishes.
  void Run(const std::string& script, const std::function<void()>& entry) {
    plat::Driver driver;
    driver.dumpHook = dumpHook_;
    std::istringstream in(script);
    std::string error;
    ASSERT_TRUE(driver.Parse(in, error)) << error;
    EXPECT_EQ(driver.Run(entry), 0) << driver.message;
  }
  // Dumps lie beside the program folder, not in it.
  std::string DumpPath(const std::string& name) const { return (dumps_ / name).string(); }
  json Read(const std::string& name) const {
    std::ifstream in(dumps_ / name);
    return json::parse(in);
  }
  static const json& Window(const json& dump, const std::string& name) {
    for (const auto& w : dump["windows"])
      if (w["name"] == name) return w;
    throw std::runtime_error("no window " + name);
  }
  // Whether the level-up piece was ever played.
  bool LevelUpPlayed() const {
    for (const std::string& line : audio_.Log())
      if (line == "FileName LvUp.mid") return true;
    return false;
  }
  static std::vector<std::string> Texts(const json& dump) {
    std::vector<std::string> t;
    for (const auto& b : dump["msgboxes"]) t.push_back(b["text"].get<std::string>() + "/" + b["answer"].get<std::string>());
    return t;
  }

  void Put(const std::string& name, const Bytes& b) {
    std::ofstream f(dir_ / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  Bytes Get(const std::string& name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  // Every file of the folder with its bytes.
  std::map<std::string, Bytes> Folder() const {
    std::map<std::string, Bytes> m;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.is_regular_file()) m[e.path().filename().string()] = Get(e.path().filename().string());
    return m;
  }

  // Statistics written with level-ups held off, maxima first.
  static void SetStats(long hpM, long hp, long mpM, long mp, long scM, long sc, long lv, long kou, long bou) {
    const int16_t loading = G.LoadingGame;
    G.LoadingGame = kTrue;
    HeroStats& s = Stats();
    s.SetValue(Stat::HpM, hpM);
    s.SetValue(Stat::Hp, hp);
    s.SetValue(Stat::MpM, mpM);
    s.SetValue(Stat::Mp, mp);
    s.SetValue(Stat::ScM, scM);
    s.SetValue(Stat::Sc, sc);
    s.SetValue(Stat::Lv, lv);
    s.SetValue(Stat::Kou, kou);
    s.SetValue(Stat::Bou, bou);
    G.LoadingGame = loading;
  }
  static std::vector<std::string> StatTexts() {
    std::vector<std::string> t;
    for (Stat s : {Stat::Hp, Stat::HpM, Stat::Mp, Stat::MpM, Stat::Sc, Stat::ScM, Stat::Lv, Stat::Kou, Stat::Bou})
      t.push_back(Stats().Text(s));
    return t;
  }

  // A game well on its way, with experience enough for many more levels
  // than it has (the load must not raise them).
  static void SetUpGame() {
    G.PlaySeconds = 4321;
    G.PlayTimeText = "1:12:1";
    G.WorldViewA = 5;
    G.WorldViewB = 5;
    G.WorldPos = 20107;
    G.WorldFacing = 4;
    G.EncounterSteps = 23;
    G.EnemyLevel = 6;
    G.BattleCount = 77;
    G.MaxShots = 2;
    G.ItemCount[0] = 2;
    G.ItemCount[15] = 1;
    G.MagicLearned[5] = kTrue;
    G.TreasureTaken[12] = kTrue;
    G.StoryFlags[1] = kTrue;
    G.StoryFlags[6] = 0;
    SetStats(140, 131, 60, 41, 900, 30000, 8, 27, 19);
  }

  // The saved members of the game state as one comparable text.
  static std::string SavedMembers() {
    std::ostringstream o;
    o << G.PlaySeconds << ' ' << G.WorldViewA << ' ' << G.WorldViewB << ' ' << G.WorldPos << ' '
      << int{G.WorldFacing} << ' ' << G.EncounterSteps << ' ' << int{G.EnemyLevel} << ' ' << G.BattleCount << ' '
      << int{G.MaxShots} << " items";
    for (uint8_t n : G.ItemCount) o << ' ' << int{n};
    o << " magic";
    for (int16_t f : G.MagicLearned) o << ' ' << f;
    o << " treasures";
    for (int16_t f : G.TreasureTaken) o << ' ' << f;
    o << " story";
    for (int16_t f : G.StoryFlags) o << ' ' << f;
    return o.str();
  }

  // Another game running when the load comes: other values everywhere,
  // maxima below the saved ones, leftover drops.
  static void SetUpOtherGame() {
    G = GameState{};
    G.MusicMap = "Map.mid";
    G.MusicLevelUp = "LvUp.mid";
    G.WorldMap = "012";
    G.WorldPos = 4606;
    G.WorldFacing = 1;
    G.EnemyLevel = 1;
    G.MaxShots = 1;
    G.ItemCount[0] = 3;
    for (uint8_t& d : G.DropItem) d = 4;
    SetStats(30, 30, 0, 0, 37, 0, 1, 1, 0);
  }

  program_test::FreshProgram program_;
  fs::path dir_, dumps_;
  plat::headless::AudioLog audio_;
  std::function<std::string()> dumpHook_;
};

// The buttons and their order, the questions, the message and the files.
TEST_F(SaveWindows, SavingIntoASlotWritesItsFilesAndShowsOnlyItsNewCaption) {
  SetStats(30, 30, 0, 0, 37, 0, 1, 1, 0);
  G.PlayTimeText = "0:5:12";
  const std::string script =
      "until visible FenuSave within 1\n"
      "answer yes\n"
      "click FenuSave.Sav2\n"
      "until msgbox within 1\n"
      "dump " + DumpPath("box.json") + "\n"
      "key Enter\n"
      "until unloaded FenuSave within 1\n"
      "dump " + DumpPath("after.json") + "\n";
  Run(script, ShowSaveScreen);

  // While "セーブしました。" is open, only Sav2 shows the new values.
  const json box = Read("box.json");
  EXPECT_EQ(box["game"]["sav"], json({"SAVE1:なし", "SAVE2:HP30/30 MP0/0 Lv-1 Time=0:5:12", "SAVE3:なし"}));
  EXPECT_EQ(box["open_msgbox"], "セーブしました。");
  EXPECT_TRUE(Window(box, "FenuSave")["visible"].get<bool>());
  const json after = Read("after.json");
  EXPECT_EQ(Texts(after), (std::vector<std::string>{"Save2にセーブしますか？/yes", "セーブしました。/ok"}));
  EXPECT_EQ(after["msgboxes"][0]["buttons"], "yesno");
  EXPECT_EQ(after["msgboxes"][0]["icon"], "none");
  EXPECT_EQ(after["msgboxes"][0]["title"], plat::kAppTitle);
  EXPECT_FALSE(Window(after, "FenuSave")["loaded"].get<bool>());
  // The window was centred on the desktop: (800 - outer width) / 2.
  EXPECT_EQ(box["game"]["FenuSaveLeft"], (plat::kDesktopWidth - FenuSave().OuterWidth()) / 2);

  EXPECT_EQ(Get("save2.kvd").size(), kSaveRecordBytes);
  const Bytes marker = Get(kSaveMarkerFile);
  ASSERT_EQ(marker.size(), 24u);
  EXPECT_EQ(Bytes(marker.begin(), marker.begin() + 4), (Bytes{0x08, 0x00, 0x14, 0x00}));
  EXPECT_EQ(plat::files::ReadTaggedString("savesub2.kvd"), "30^30^0^0^1^0:5:12^");
  // Slots 1 and 3 were only read (created empty when missing).
  EXPECT_TRUE(Get("save1.kvd").empty());
  EXPECT_TRUE(Get("savesub1.kvd").empty());
  EXPECT_TRUE(Get("savesub3.kvd").empty());
}

// The D key's captions come from the summary files, the same for the load
// window; a second save of the same game leaves the same bytes.
TEST_F(SaveWindows, CaptionsFromSummariesAndASecondSaveRewritesTheSameBytes) {
  SetUpGame();
  ASSERT_TRUE(plat::files::WriteTaggedString("savesub3.kvd", "30^30^0^0^1^0:5:12^"));
  const std::string save =
      "until visible FenuSave within 1\n"
      "dump " + DumpPath("d.json") + "\n"
      "answer yes\nanswer ok\n"
      "click FenuSave.Sav1\n"
      "until unloaded FenuSave within 1\n";
  Run(save, ShowSaveScreen);
  EXPECT_EQ(Read("d.json")["game"]["sav"], json({"SAVE1:なし", "SAVE2:なし", "SAVE3:HP30/30 MP0/0 Lv-1 Time=0:5:12"}));
  const auto first = Folder();
  ASSERT_EQ(first.at("save1.kvd").size(), kSaveRecordBytes);

  Run(save, ShowSaveScreen);
  EXPECT_EQ(Folder(), first);  // record, summaries and marker byte for byte
  EXPECT_EQ(Read("d.json")["game"]["sav"][0], "SAVE1:HP131/140 MP41/60 Lv-8 Time=1:12:1");

  Run("until visible FenuLoad within 1\ndump " + DumpPath("d.json") + "\n", ShowLoadScreen);
  EXPECT_EQ(Read("d.json")["game"]["lod"], json({"SAVE1:HP131/140 MP41/60 Lv-8 Time=1:12:1", "SAVE2:なし",
                                         "SAVE3:HP30/30 MP0/0 Lv-1 Time=0:5:12"}));
}

// Saved, another game started, the world map's load question answered Yes,
// slot 3 loaded: the game and the hero come back exactly, with no level-up,
// no leftover drops, the world map read afresh and patched, its music on.
TEST_F(SaveWindows, LoadBringsTheSavedGameBackWithoutLevelUps) {
  SetUpGame();
  FillSaveRecord(3);
  ASSERT_TRUE(WriteSaveRecordFile(3) && WriteSummaryFile(3) && WriteMarkerFile());
  const std::string savedMembers = SavedMembers();
  const std::vector<std::string> savedStats = StatTexts();
  ASSERT_GT(Stats().Value(Stat::Sc), Stats().Value(Stat::ScM));
  SetUpOtherGame();

  const std::string script =
      "key y\n"  // "セーブデータがあります。ロードしますか？"
      "until visible FenuLoad within 1\n"
      "dump " + DumpPath("open.json") + "\n"
      "answer yes\n"
      "click FenuLoad.Lod3\n"
      "until active MainF within 2\n"
      "dump " + DumpPath("after.json") + "\n";
  Run(script, [] { MainF().Load(); });  // its load question opens the load window

  const json open = Read("open.json");
  EXPECT_EQ(open["game"]["lod"], json({"SAVE1:なし", "SAVE2:なし", "SAVE3:HP131/140 MP41/60 Lv-8 Time=1:12:1"}));
  const json after = Read("after.json");
  const std::vector<std::string> boxes = Texts(after);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "SAVE3をロードしますか？/yes");
  EXPECT_FALSE(Window(after, "FenuLoad")["loaded"].get<bool>());
  EXPECT_TRUE(Window(after, "MainF")["visible"].get<bool>());
  EXPECT_TRUE(Window(after, "BattleF")["loaded"].get<bool>());
  EXPECT_FALSE(Window(after, "BattleF")["visible"].get<bool>());
  EXPECT_TRUE(Window(after, "TimeF")["loaded"].get<bool>());

  EXPECT_EQ(SavedMembers(), savedMembers);
  EXPECT_EQ(StatTexts(), savedStats);  // Hp 131 above the running game's HpM 30 kept
  EXPECT_EQ(G.LoadingGame, 0);
  for (uint8_t d : G.DropItem) EXPECT_EQ(d, NoDrop);
  ASSERT_EQ(G.WorldMap.size(), size_t{kWorldWidth * kWorldHeight});
  EXPECT_EQ(G.WorldMap[kFirstTownCell], '6');
  EXPECT_EQ(G.WorldMap[kDesertTownCell], '8');
  EXPECT_EQ(G.WorldMap[kFarEastTownCell], '6');
  EXPECT_EQ(G.WorldMap[kDesertSouthEastCell], '7');  // story flag 1 set
  EXPECT_EQ(G.WorldMap[kMagmaCell], '0');            // story flag 6 not set
  std::string piece;
  for (const std::string& line : audio_.Log())
    if (line.rfind("FileName ", 0) == 0) piece = line.substr(9);
  EXPECT_EQ(piece, "Map.mid");
  EXPECT_FALSE(LevelUpPlayed());
}

// Every question answered No, and the cancel button: nothing is written and
// nothing of the game changes.
TEST_F(SaveWindows, EveryQuestionAnsweredNoChangesNothing) {
  SetUpGame();
  FillSaveRecord(2);
  ASSERT_TRUE(WriteSaveRecordFile(2) && WriteSummaryFile(2) && WriteMarkerFile());
  SetUpOtherGame();
  G.PlayTimeText = "0:0:9";
  for (int slot = 1; slot <= 3; ++slot) (void)ReadSummaryText(slot);  // the files the windows create
  const auto files = Folder();
  const std::string members = SavedMembers();
  const std::vector<std::string> stats = StatTexts();

  const std::string questions =
      "until visible FenuSave within 1\n"
      "answer no\nclick FenuSave.Sav1\n"
      "answer no\nclick FenuSave.Sav2\n"
      "answer no\nclick FenuSave.Sav3\n"
      "click FenuSave 150 104\n"  // the background between Sav3 and the cancel button
      "until visible FenuLoad within 1\n"
      "answer no\nclick FenuLoad.Lod1\n"
      "answer no\nclick FenuLoad.Lod2\n"  // the used slot
      "answer no\nclick FenuLoad.Lod3\n"
      "wait 0.5\n"
      "dump " + DumpPath("d.json") + "\n";
  Run(questions, ShowSaveScreen);
  const json d = Read("d.json");
  EXPECT_EQ(Texts(d), (std::vector<std::string>{
                          "Save1にセーブしますか？/no", "Save2にセーブしますか？/no", "Save3にセーブしますか？/no",
                          "データがありません。/ok", "SAVE2をロードしますか？/no", "データがありません。/ok"}));
  EXPECT_TRUE(Window(d, "FenuSave")["visible"].get<bool>());
  EXPECT_TRUE(Window(d, "FenuLoad")["visible"].get<bool>());

  Run("until visible FenuSave within 1\nclick FenuSave.Command1\nwait 0.5\ndump " + DumpPath("d.json") + "\n",
      ShowSaveScreen);
  const json cancel = Read("d.json");
  EXPECT_FALSE(Window(cancel, "FenuSave")["loaded"].get<bool>());
  EXPECT_TRUE(cancel["msgboxes"].empty());

  EXPECT_EQ(Folder(), files);
  EXPECT_EQ(SavedMembers(), members);
  EXPECT_EQ(StatTexts(), stats);
  EXPECT_EQ(G.LoadingGame, 0);
  for (uint8_t drop : G.DropItem) EXPECT_EQ(drop, 4);
}

// A click on the save window's background opens the load window with the
// design captions, yet a used slot loads; the save window stays open.
TEST_F(SaveWindows, BackgroundClickOpensTheLoadWindowWithEmptyCaptions) {
  SetUpGame();
  FillSaveRecord(2);
  ASSERT_TRUE(WriteSaveRecordFile(2) && WriteSummaryFile(2));
  const std::string savedMembers = SavedMembers();
  const std::vector<std::string> savedStats = StatTexts();
  SetUpOtherGame();

  const std::string script =
      "until visible FenuSave within 1\n"
      "click FenuSave 4 50\n"  // left of the slot buttons
      "until visible FenuLoad within 1\n"
      "dump " + DumpPath("open.json") + "\n"
      "answer yes\n"
      "click FenuLoad.Lod2\n"
      "until unloaded FenuLoad within 1\n"
      "dump " + DumpPath("after.json") + "\n";
  Run(script, [] {
    MainF().Load();  // no marker yet: a new game on the world map
    ShowSaveScreen();
  });

  const json open = Read("open.json");
  EXPECT_EQ(open["game"]["sav"][1], "SAVE2:HP131/140 MP41/60 Lv-8 Time=1:12:1");
  EXPECT_EQ(open["game"]["lod"], json({"SAVE1:なし", "SAVE2:なし", "SAVE3:なし"}));
  EXPECT_TRUE(Window(open, "FenuSave")["visible"].get<bool>());
  const json after = Read("after.json");
  EXPECT_TRUE(Window(after, "FenuSave")["visible"].get<bool>());
  EXPECT_TRUE(Window(after, "MainF")["visible"].get<bool>());
  EXPECT_EQ(SavedMembers(), savedMembers);
  EXPECT_EQ(StatTexts(), savedStats);
  EXPECT_FALSE(LevelUpPlayed());
}

// A write that fails is reported, the window stays open, and the slot's
// previous save, its summary and the marker stay as they were.
TEST_F(SaveWindows, AFailedWriteIsReportedAndKeepsThePreviousSave) {
  SetUpGame();
  FillSaveRecord(2);
  ASSERT_TRUE(WriteSaveRecordFile(2) && WriteSummaryFile(2) && WriteMarkerFile());
  for (int slot = 1; slot <= 3; ++slot) (void)ReadSummaryText(slot);  // the files the window creates
  const auto before = Folder();
  SetStats(300, 250, 90, 80, 5000, 4000, 15, 60, 44);
  fs::create_directories(dir_ / "save2.kvd.tmp" / "blocked");  // the temporary file cannot be made

  const std::string script =
      "until visible FenuSave within 1\n"
      "answer yes\nanswer ok\n"
      "click FenuSave.Sav2\n"
      "wait 0.5\n"
      "dump " + DumpPath("d.json") + "\n";
  Run(script, ShowSaveScreen);

  const json d = Read("d.json");
  EXPECT_EQ(Texts(d), (std::vector<std::string>{"Save2にセーブしますか？/yes", std::string(kSaveFailedText) + "/ok"}));
  EXPECT_TRUE(Window(d, "FenuSave")["visible"].get<bool>());
  EXPECT_EQ(d["game"]["sav"][1], "SAVE2:HP131/140 MP41/60 Lv-8 Time=1:12:1");
  EXPECT_EQ(Folder(), before);
}

// One fault at a time at every step by which a save changes the disk
// (creating, writing and flushing the three temporary files, keeping the
// previous files, the three renames): after each, the slot's record, its
// summary and the marker are all as they were, no temporary or kept file is
// left, and the player is told the save failed.  Without a fault all three
// are new and the save is reported.  Once over a slot saved before, once over
// the empty files of a slot never saved.
TEST_F(SaveWindows, EverySingleFaultLeavesTheSaveWholeAndIsToldTruly) {
  struct FaultGuard {
    ~FaultGuard() { plat::files::SetFaultHook(nullptr); }
  } guard;
  const std::string script =
      "until visible FenuSave within 1\nanswer yes\nanswer ok\nclick FenuSave.Sav2\nwait 0.5\n"
      "dump " + DumpPath("d.json") + "\n";
  const std::string asked = "Save2にセーブしますか？/yes";
  for (bool savedBefore : {true, false}) {
    SCOPED_TRACE(savedBefore ? "a slot saved before" : "a slot never saved");
    for (const auto& [name, bytes] : Folder())
      if (name != kWorldMapFile) fs::remove(dir_ / name);
    SetUpGame();
    if (savedBefore) {
      FillSaveRecord(2);
      ASSERT_TRUE(WriteSaveFiles(2));
    }
    for (int slot = 1; slot <= 3; ++slot) (void)ReadSummaryText(slot);  // what the window creates
    (void)MarkerSaysSaveExists();                                        // what the title creates
    const auto before = Folder();
    SetStats(300, 250, 90, 80, 5000, 4000, 15, 60, 44);
    auto restore = [&] {
      for (const auto& [name, bytes] : Folder())
        if (!before.count(name)) fs::remove(dir_ / name);
      for (const auto& [name, bytes] : before) Put(name, bytes);
    };

    // Without a fault: every step counted, all three files new.
    std::vector<plat::files::FileStep> steps;
    plat::files::SetFaultHook([&](plat::files::FileStep step, const std::string&) {
      if (step != plat::files::FileStep::Read) steps.push_back(step);
      return false;
    });
    Run(script, ShowSaveScreen);
    EXPECT_EQ(Texts(Read("d.json")), (std::vector<std::string>{asked, "セーブしました。/ok"}));
    const auto after = Folder();
    for (const std::string name : {"save2.kvd", "savesub2.kvd"}) {
      ASSERT_TRUE(after.count(name)) << name;
      EXPECT_NE(after.at(name), before.count(name) ? before.at(name) : Bytes{}) << name;
    }
    EXPECT_EQ(after.at(kSaveMarkerFile).size(), 24u);
    EXPECT_EQ(after.size(), savedBefore ? before.size() : before.size() + 1);  // nothing left over
    EXPECT_EQ(plat::files::ReadTaggedString("savesub2.kvd"), "250^300^80^90^15^1:12:1^");
    using plat::files::FileStep;
    for (FileStep kind : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Rename})
      EXPECT_EQ(std::count(steps.begin(), steps.end(), kind), 3);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), FileStep::Keep), savedBefore ? 3 : 2);

    for (size_t fault = 0; fault < steps.size(); ++fault) {
      SCOPED_TRACE("fault at step " + std::to_string(fault));
      restore();
      size_t at = 0;
      plat::files::SetFaultHook([&](plat::files::FileStep step, const std::string&) {
        return step != plat::files::FileStep::Read && at++ == fault;
      });
      Run(script, ShowSaveScreen);
      const json d = Read("d.json");
      EXPECT_EQ(Texts(d), (std::vector<std::string>{asked, std::string(kSaveFailedText) + "/ok"}));
      EXPECT_TRUE(Window(d, "FenuSave")["visible"].get<bool>());
      EXPECT_EQ(Folder(), before);
      EXPECT_EQ(d["game"]["sav"][1], SlotCaptionFromSummary(2, plat::files::DecodeTaggedString(
                                                                   before.at("savesub2.kvd").data(),
                                                                   before.at("savesub2.kvd").size())));
    }
    plat::files::SetFaultHook(nullptr);
  }
}

// Damaged files in every slot: captions, slot tests and loads never crash;
// a record that is not whole is refused, garbage is made safe to play.
TEST_F(SaveWindows, DamagedFilesInEverySlotNeverCrash) {
  SetUpGame();
  FillSaveRecord(1);
  const Bytes whole = EncodeSaveRecord(G.SaveSlots[1]);
  std::mt19937 rng(20261221);
  auto garbage = [&rng](size_t n, bool emptyNote) {
    Bytes b(n);
    for (uint8_t& v : b) v = static_cast<uint8_t>(rng());
    if (emptyNote) b[0] = b[1] = 0;
    return b;
  };
  Bytes summary;
  ASSERT_TRUE(plat::files::EncodeTaggedString("30^30^0^0^1^0:5:12^", summary));
  Bytes hugeNote = whole;
  hugeNote[0] = hugeNote[1] = 0xFF;
  struct Case {
    const char* what;
    Bytes record, summary;
    bool loads;
  };
  const std::vector<Case> cases = {
      {"truncated record", Bytes(whole.begin(), whole.begin() + 2000), summary, false},
      {"empty record", {}, summary, false},
      {"one byte short", Bytes(whole.begin(), whole.end() - 1), summary, false},
      {"note longer than the file", hugeNote, summary, false},
      {"garbage record", garbage(kSaveRecordBytes, true), summary, true},
      {"over-long garbage with a note", garbage(70000, false), summary, true},
      {"garbage summary", whole, garbage(40, false), false},
      {"summary of a short header", whole, Bytes{0x08, 0x00}, false},
      {"summary count past its end", whole, Bytes{0x08, 0x00, 0xFF, 0x7F, '9', '^'}, true},
  };
  for (size_t first = 0; first < cases.size(); first += 3) {
    // Three cases at a time, one in each slot.
    for (int slot = 1; slot <= 3; ++slot) {
      Put(SaveSlotFile(slot), cases[first + slot - 1].record);
      Put(SaveSummaryFile(slot), cases[first + slot - 1].summary);
    }
    for (int slot = 1; slot <= 3; ++slot) {
      const Case& c = cases[first + slot - 1];
      SCOPED_TRACE(c.what);
      audio_.ClearLog();
      Run("until visible FenuLoad within 1\nanswer yes\nanswer ok\nclick FenuLoad.Lod" + std::to_string(slot) +
              "\nwait 1\ndump " + DumpPath("d.json") + "\n",
          [] {
            MainF().Load();  // no marker: a new game on the world map
            SetUpOtherGame();
            ShowSaveScreen();
            ShowLoadScreen();
          });
      const json dump = Read("d.json");
      const bool loaded = !Window(dump, "FenuLoad")["loaded"].get<bool>();
      EXPECT_EQ(loaded, c.loads);
      EXPECT_EQ(G.LoadingGame, 0);
      if (!loaded) {
        EXPECT_EQ(Texts(dump).back(), std::string(kNoDataText) + "/ok");
        EXPECT_EQ(Stats().Text(Stat::HpM), "30");  // nothing applied
        EXPECT_EQ(G.DropItem[0], 4);
        continue;
      }
      // A loaded game can be played: a position on the map, values in range.
      EXPECT_TRUE(Window(dump, "MainF")["visible"].get<bool>());
      EXPECT_GE(G.WorldPos, 0);
      EXPECT_LT(G.WorldPos, kWorldWidth * kWorldHeight);
      EXPECT_GE(G.WorldFacing, 1);
      EXPECT_LE(G.WorldFacing, 4);
      EXPECT_GE(G.EnemyLevel, 1);
      EXPECT_GE(G.MaxShots, 1);
      EXPECT_LE(G.MaxShots, 2);
      EXPECT_GE(Stats().Value(Stat::Hp), 1);
      EXPECT_LE(Stats().Value(Stat::Hp), Stats().Value(Stat::HpM));
      EXPECT_FALSE(Stats().InGameOver());
      EXPECT_EQ(G.DropItem[0], NoDrop);
      EXPECT_FALSE(LevelUpPlayed());
    }
  }
}

// Records no save of the game writes, loaded and played on: a record of
// zeros (the hero in the sea at cell 0), a position in the sea, and counters
// whose next step or battle would overflow.  Each loads onto a cell the hero
// can walk from, then plays three steps or, with the countdown at 1, a
// random battle.
TEST_F(SaveWindows, OddRecordsLoadIntoAPlayableGame) {
  std::string world(kWorldWidth * kWorldHeight, '0');
  std::fill(world.begin(), world.begin() + kWorldWidth, '1');  // a row of sea
  world[15000] = '1';
  world[kFirstTownCell] = '1';  // the town tile comes with the patches
  ASSERT_TRUE(plat::files::WriteTaggedString(kWorldMapFile, world));
  Bytes summary;
  ASSERT_TRUE(plat::files::EncodeTaggedString("30^30^0^0^1^0:5:12^", summary));
  constexpr int16_t kTown = static_cast<int16_t>(kFirstTownCell);
  struct Case {
    const char* what;
    int16_t pos, steps, count;
    uint8_t level;
    bool zeros;
    int16_t loadedPos, countAfter;  // countAfter -1: no battle
    uint8_t levelAfter;
  } cases[] = {
      {"a record of zeros", 0, 0, 0, 0, true, 4606, -1, 1},
      {"a position in the sea", 15000, 5, 7, 1, false, 4606, -1, 1},
      {"a town cell the patches open", kTown, 5, 7, 1, false, kTown, -1, 1},
      {"a countdown at the 16-bit floor", 4606, -32768, 7, 1, false, 4606, -1, 1},
      {"a battle count at the 16-bit ceiling", 4606, 1, 32767, 255, false, 4606, 32767, 255},
      {"the top level one battle before a raise", 4606, 1, 3059, 255, false, 4606, 3060, 255},
      {"the 3,048th battle", 4606, 1, 3047, 254, false, 4606, 3048, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUpGame();
    G.WorldPos = c.pos;
    G.EncounterSteps = c.steps;
    G.BattleCount = c.count;
    G.EnemyLevel = c.level;
    FillSaveRecord(1);
    Put(SaveSlotFile(1), c.zeros ? Bytes(kSaveRecordBytes, 0) : EncodeSaveRecord(G.SaveSlots[1]));
    Put(SaveSummaryFile(1), summary);
    const bool battle = c.countAfter >= 0;
    Run("until visible FenuLoad within 1\nanswer yes\nclick FenuLoad.Lod1\n"
        "until active MainF within 2\ndump " + DumpPath("loaded.json") + "\n" +
            (battle ? "key Down\nuntil visible BattleF within 2\n"
                    : "key Down\nwait 0.3\nkey Down\nwait 0.3\nkey Right\nwait 0.3\n"),
        [] {
          MainF().Load();  // no marker: a new game on the world map
          SetUpOtherGame();
          ShowLoadScreen();
        });
    const json loaded = Read("loaded.json");
    EXPECT_EQ(loaded["game"]["WorldPos"], c.loadedPos);
    EXPECT_GE(loaded["game"]["EncounterSteps"], 0);
    if (battle) {
      EXPECT_EQ(G.BattleCount, c.countAfter);
    } else {
      EXPECT_EQ(G.WorldPos, c.loadedPos + 2 * kWorldWidth + 1);
      EXPECT_EQ(G.BattleCount, c.zeros ? 0 : c.count);
    }
    EXPECT_EQ(G.EnemyLevel, c.levelAfter);
  }
}

}  // namespace
}  // namespace game
