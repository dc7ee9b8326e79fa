/*
 * Checks how a game in progress goes to disk and comes back. FillSaveRecord copies the state in G
 * and the hero's statistics into a slot of G.SaveSlots, which is then encoded and written; reading
 * goes the other way and brings the values into range. A short summary text per slot feeds the
 * slot captions, and a marker file tells that a save exists. The tests compare files byte by byte,
 * then feed the readers broken, truncated and missing files.
 */
#include "frame/save_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <tuple>

#include "field/map_file.h"
#include "program_fixture.h"
#include "state/game_state.h"
#include "state/hero_stats.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using plat::files::Bytes;

// A fresh program folder, a known game state and a new hero per test; the
// previous state is put back afterwards.
class SaveFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetUp();
    dir_ = program_.Folder();
    G.LoadingGame = kTrue;  // writes below set statistics without level-ups
  }
  void TearDown() override {
    program_.TearDown();
  }
  void Put(const std::string& name, const Bytes& b) {
    std::ofstream f(dir_ / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  // A file that is missing gives empty bytes, the same as an empty file.
  Bytes Get(const std::string& name) {
    std::ifstream f(dir_ / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  // A game in progress with a distinct value in every saved member.
  void SetUpGame() {
    G.PlaySeconds = 1234;
    G.WorldViewA = 5;
    G.WorldViewB = 5;
    G.WorldPos = 4606;
    G.WorldFacing = 3;
    G.EncounterSteps = 17;
    G.EnemyLevel = 4;
    G.BattleCount = 50;
    G.MaxShots = 2;
    G.ItemCount[0] = 3;
    G.ItemCount[99] = 7;
    G.MagicLearned[2] = -1;
    G.TreasureTaken[38] = -1;
    G.StoryFlags[9] = -1;
    G.StoryFlags[999] = -1;
    HeroStats& s = Stats();
    s.SetValue(Stat::HpM, 120);
    s.SetValue(Stat::Hp, 99);
    s.SetValue(Stat::MpM, 40);
    s.SetValue(Stat::Mp, 33);
    s.SetValue(Stat::Lv, 9);
    s.SetValue(Stat::ScM, 2500);
    s.SetValue(Stat::Sc, 2100);
    s.SetValue(Stat::Kou, 31);
    s.SetValue(Stat::Bou, 22);
    // The text form of the 1234 seconds above: 20 * 60 + 34.
    G.PlayTimeText = "0:20:34";
  }
  static int16_t At(const Bytes& b, size_t off) {
    return plat::files::GetI16(b.data() + off);
  }
  program_test::FreshProgram program_;
  fs::path dir_;
};

TEST_F(SaveFilesTest, RecordFileLayout) {
  SetUpGame();
  FillSaveRecord(2);
  ASSERT_TRUE(WriteSaveRecordFile(2));
  Bytes b = Get("save2.kvd");
  // The story flags start at 2239 and are 1000 values of two bytes, so the record ends at 2239 +
  // 2000 = 4239.
  ASSERT_EQ(b.size(), 4239u);
  // Offsets count from the start of a file with an empty note, whose length is the 0 at offset 0.
  // The facing takes one byte at 12, which puts the values after it at odd offsets. Flags take two
  // bytes each: StoryFlags[9] is at 2239 + 18, and StoryFlags[999] at 2239 + 1998 fills the last
  // two bytes.
  struct Field {
    size_t offset;
    int16_t value;
  } fields[] = {
      {0, 0},    {2, 1234},  {4, 5},     {6, 5},     {8, 4606},  {10, 0},
      {13, 17},  {15, 4},    {17, 50},   {19, 2},    {21, 99},   {23, 120},
      {25, 33},  {27, 40},   {29, 2100}, {31, 2500}, {33, 9},    {35, 31},
      {37, 22},  {139 + 4, -1}, {239 + 76, -1}, {2239 + 18, -1},
      {2239 + 1998, -1}, {2239 + 1996, 0},
  };
  for (const Field& f : fields) EXPECT_EQ(At(b, f.offset), f.value) << f.offset;
  EXPECT_EQ(b[12], 3);
  // Item counts take one byte each from 39 on, so ItemCount[99] is at 39 + 99 = 138.
  EXPECT_EQ(b[39], 3);
  EXPECT_EQ(b[138], 7);

  // A second save of the same game gives the same bytes.
  FillSaveRecord(2);
  ASSERT_TRUE(WriteSaveRecordFile(2));
  EXPECT_EQ(Get("save2.kvd"), b);

  // Reading it back gives the record that was written.
  G.SaveSlots[2] = SaveRecord{};
  // The slot was blanked first, so the values can only come from the file; encoding it again
  // compares all the stored fields at once.
  ASSERT_TRUE(ReadSaveRecordFile(2));
  EXPECT_EQ(EncodeSaveRecord(G.SaveSlots[2]), b);
}

TEST_F(SaveFilesTest, StatisticsAbove16BitsAreSavedAsTheLargestValue) {
  Stats().SetValue(Stat::Lv, 35);
  Stats().SetValue(Stat::ScM, 99999);
  Stats().SetValue(Stat::Sc, 40000);
  FillSaveRecord(1);
  // Clamped, not cut to 16 bits: 40000 would otherwise wrap to -25536 and load as a negative
  // score.
  EXPECT_EQ(G.SaveSlots[1].ScM, 32767);
  EXPECT_EQ(G.SaveSlots[1].Sc, 32767);
  EXPECT_EQ(G.SaveSlots[1].Lv, 35);
  EXPECT_EQ(StatForSave(-40000), -32768);
}

TEST_F(SaveFilesTest, ReaderHonoursTheNote) {
  SetUpGame();
  FillSaveRecord(1);
  Bytes plain = EncodeSaveRecord(G.SaveSlots[1]);
  // The note's length, 5, low byte first, then its five characters.
  Bytes noted{0x05, 0x00, 'h', 'e', 'l', 'l', 'o'};
  // Skips the two zero length bytes of the plain record; everything after them moves up by five
  // bytes.
  noted.insert(noted.end(), plain.begin() + 2, plain.end());
  Put("save3.kvd", noted);
  ASSERT_TRUE(ReadSaveRecordFile(3));
  EXPECT_EQ(G.SaveSlots[3].Note, "hello");
  EXPECT_EQ(G.SaveSlots[3].PlaySeconds, 1234);
  // The last value of the record, so it shows that the shift by the note holds to the end.
  EXPECT_EQ(G.SaveSlots[3].StoryFlags[999], -1);
  // Written again, the note is dropped.
  EXPECT_EQ(EncodeSaveRecord(G.SaveSlots[3]), plain);
}

// Files that no save of the game writes: every slot, no crash, and a short
// record is refused without touching the staging record.
TEST_F(SaveFilesTest, BrokenRecordFilesAreRefusedOrMadeSafe) {
  // A fixed seed gives the same garbage on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  auto garbage = [&](size_t n) {
    Bytes b(n);
    for (auto& c : b) c = static_cast<uint8_t>(rng());
    return b;
  };
  Bytes good = EncodeSaveRecord(SaveRecord{});
  Bytes longNote = good;
  // Low byte first this is 0x7FFF, a note of 32767 characters in a file of 4239 bytes.
  longNote[0] = 0xFF;
  longNote[1] = 0x7F;
  Bytes overLong = good;
  overLong.resize(100000, 0xAB);
  // The full-length garbage is 4239 + 65536 bytes, so the record still fits whatever note length
  // its first two random bytes give. Bytes past the record's end do not make a file invalid, as
  // the over-long case shows.
  struct Case {
    const char* what;
    bool missing;
    Bytes file;
    bool accepted;
  } cases[] = {
      {"missing", true, {}, false},
      {"empty", false, {}, false},
      {"one byte", false, {0x00}, false},
      {"one byte short", false, Bytes(good.begin(), good.end() - 1), false},
      {"note longer than the file", false, longNote, false},
      {"garbage, short", false, garbage(300), false},
      {"garbage, full length", false, garbage(4239 + 0x10000), true},
      {"over-long", false, overLong, true},
  };
  for (int slot = 1; slot <= 3; ++slot) {
    for (const Case& c : cases) {
      // Removes the file of the case before, or the missing case would find it in the next slot
      // round.
      fs::remove(dir_ / SaveSlotFile(slot));
      if (!c.missing) Put(SaveSlotFile(slot), c.file);
      G.SaveSlots[slot] = SaveRecord{};
      // A mark that a refused read must leave in place.
      G.SaveSlots[slot].PlaySeconds = 77;
      EXPECT_EQ(ReadSaveRecordFile(slot), c.accepted) << c.what;
      SaveRecord& r = G.SaveSlots[slot];
      if (!c.accepted) {
        EXPECT_EQ(r.PlaySeconds, 77) << c.what;
      } else {
        // Zero means nothing was left to correct: the read itself had already brought the random
        // values into range.
        EXPECT_EQ(ValidateSaveRecord(r), 0) << c.what;
      }
    }
  }
}

TEST_F(SaveFilesTest, ValidationBringsValuesIntoRange) {
  // Each case spoils one member of a valid record and names the value it must be brought to. Some
  // go to the nearest limit, as 80 steps to 79; others to a fixed value, as any position off the
  // map to 4606.
  struct Case {
    const char* what;
    void (*set)(SaveRecord&);
    bool (*check)(const SaveRecord&);
  } cases[] = {
      {"enemy level over a byte", [](SaveRecord& r) { r.EnemyLevel = 300; },
       [](const SaveRecord& r) { return r.EnemyLevel == 255; }},
      {"negative enemy level", [](SaveRecord& r) { r.EnemyLevel = -3; },
       [](const SaveRecord& r) { return r.EnemyLevel == 1; }},
      {"too many shots", [](SaveRecord& r) { r.MaxShots = 256; },
       [](const SaveRecord& r) { return r.MaxShots == 2; }},
      {"no shots", [](SaveRecord& r) { r.MaxShots = 0; },
       [](const SaveRecord& r) { return r.MaxShots == 1; }},
      {"position past the map", [](SaveRecord& r) { r.WorldPos = 30000; },
       [](const SaveRecord& r) { return r.WorldPos == 4606; }},
      {"negative position", [](SaveRecord& r) { r.WorldPos = -1; },
       [](const SaveRecord& r) { return r.WorldPos == 4606; }},
      {"bad facing", [](SaveRecord& r) { r.WorldFacing = 9; },
       [](const SaveRecord& r) { return r.WorldFacing == 1; }},
      {"level past the last", [](SaveRecord& r) { r.Lv = 500; },
       [](const SaveRecord& r) { return r.Lv == 35; }},
      {"hit points above maximum", [](SaveRecord& r) { r.Hp = 500; },
       [](const SaveRecord& r) { return r.Hp == r.HpM; }},
      {"no hit points", [](SaveRecord& r) { r.Hp = -5; },
       [](const SaveRecord& r) { return r.Hp == 1; }},
      {"flag of 1", [](SaveRecord& r) { r.StoryFlags[3] = 1; },
       [](const SaveRecord& r) { return r.StoryFlags[3] == 0; }},
      {"negative play time", [](SaveRecord& r) { r.PlaySeconds = -20; },
       [](const SaveRecord& r) { return r.PlaySeconds == 0; }},
      // The counters a step or a battle start counts on.
      {"countdown at the 16-bit floor", [](SaveRecord& r) { r.EncounterSteps = -32768; },
       [](const SaveRecord& r) { return r.EncounterSteps == 0; }},
      {"countdown below zero", [](SaveRecord& r) { r.EncounterSteps = -1; },
       [](const SaveRecord& r) { return r.EncounterSteps == 0; }},
      {"countdown past every roll", [](SaveRecord& r) { r.EncounterSteps = 80; },
       [](const SaveRecord& r) { return r.EncounterSteps == 79; }},
      {"countdown at the 16-bit ceiling", [](SaveRecord& r) { r.EncounterSteps = 32767; },
       [](const SaveRecord& r) { return r.EncounterSteps == 79; }},
      {"negative battle count", [](SaveRecord& r) { r.BattleCount = -32768; },
       [](const SaveRecord& r) { return r.BattleCount == 0; }},
  };
  SaveRecord base;
  base.EnemyLevel = 3;
  base.MaxShots = 1;
  base.WorldPos = 4606;
  base.WorldFacing = 2;
  base.Lv = 5;
  base.HpM = 80;
  base.Hp = 60;
  base.StoryFlags[4] = -1;
  // The base must need no correction, or the result of 1 expected below could come from it and not
  // from the case.
  ASSERT_EQ(ValidateSaveRecord(base), 0);
  // Values the game itself reaches stand as they are.
  const std::tuple<int, int, int> reached[] = {{0, 0, 1}, {79, 32767, 255}, {44, 3060, 255}};
  // The limits themselves are in range: 79 steps stay while 80 are cut, and level 255 stays while
  // 300 is cut.
  for (auto [steps, count, level] : reached) {
    SaveRecord r = base;
    r.EncounterSteps = static_cast<int16_t>(steps);
    r.BattleCount = static_cast<int16_t>(count);
    r.EnemyLevel = static_cast<int16_t>(level);
    EXPECT_EQ(ValidateSaveRecord(r), 0) << steps << ' ' << count << ' ' << level;
  }
  for (const Case& c : cases) {
    SaveRecord r = base;
    c.set(r);
    // One spoiled member gives a result of 1, so no other member was corrected along with it.
    EXPECT_EQ(ValidateSaveRecord(r), 1) << c.what;
    EXPECT_TRUE(c.check(r)) << c.what;
    // A set flag is -1 and must survive the correction of other members.
    EXPECT_EQ(r.StoryFlags[4], -1) << c.what;
  }
}

TEST_F(SaveFilesTest, SummaryAndCaptions) {
  G.PlayTimeText = "0:5:12";
  // Current and maximum hit points, the same for magic points, level and play time, each closed by
  // a ^. The dash in the caption's Lv-1 belongs to the label.
  EXPECT_EQ(SummaryText(), "30^30^0^0^1^0:5:12^");
  ASSERT_TRUE(WriteSummaryFile(1));
  EXPECT_EQ(ReadSummaryText(1), "30^30^0^0^1^0:5:12^");
  EXPECT_TRUE(SlotUsed(1));
  EXPECT_EQ(SlotCaptionFromSummary(1, ReadSummaryText(1)),
            "SAVE1:HP30/30 MP0/0 Lv-1 Time=0:5:12");
  EXPECT_EQ(SlotCaption(1), "SAVE1:HP30/30 MP0/0 Lv-1 Time=0:5:12");
  SetUpGame();
  // Slot 3 has no summary file yet, so SlotCaption takes the values from the running game.
  EXPECT_EQ(SlotCaptionFromSummary(3, SummaryText()), SlotCaption(3));

  // A first field that is zero or does not start with a number makes the slot empty. Otherwise the
  // fields are copied as text, blanks included, and those after the sixth are ignored. A text that
  // ends early gives the caption up to its last closed field, so "5" without a ^ gives nothing.
  struct Case {
    int slot;
    const char* summary;
    const char* caption;
  } cases[] = {
      {1, "", "SAVE1:なし"},
      {2, "0^30^0^0^1^0:0:1^", "SAVE2:なし"},
      {3, "x30^30^0^0^1^0:5:12^", "SAVE3:なし"},
      {2, "  7^8^1^2^3^1:2:3^", "SAVE2:HP  7/8 MP1/2 Lv-3 Time=1:2:3"},
      {1, "5^6^7^8^9^0:0:9^extra^more", "SAVE1:HP5/6 MP7/8 Lv-9 Time=0:0:9"},
      {1, "5^6^", "SAVE1:HP5/6"},
      {1, "5", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SlotCaptionFromSummary(c.slot, c.summary), c.caption) << c.summary;
}

TEST_F(SaveFilesTest, SlotTestReadsTheLeadingNumber) {
  // The number ends at the first character that cannot belong to it, and any value but zero means
  // used: -4 and 0.5 count, while 00 does not.
  struct Case {
    const char* text;
    bool used;
  } cases[] = {
      {"", false},      {"0^", false},   {"   ", false}, {"^30^", false},
      {"30^", true},    {" 12", true},   {"-4^", true},  {"0.5^", true},
      {"00^1^", false}, {"ＡＢ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SlotUsed(c.text), c.used) << c.text;
  // A missing summary file gives an empty slot and is created.
  EXPECT_FALSE(SlotUsed(2));
  EXPECT_TRUE(fs::exists(dir_ / "savesub2.kvd"));
  // The header promises 0x40 = 64 characters but only one follows; that one is still read and
  // marks the slot used.
  Put("savesub3.kvd", Bytes{0x08, 0x00, 0x40, 0x00, '3'});  // truncated
  EXPECT_TRUE(SlotUsed(3));
}

TEST_F(SaveFilesTest, MarkerFile) {
  EXPECT_FALSE(MarkerSaysSaveExists());
  // Asking for the marker created it empty, and an empty marker means no save.
  EXPECT_EQ(fs::file_size(dir_ / "savearka.kvd"), 0u);
  ASSERT_TRUE(WriteMarkerFile());
  Bytes b = Get("savearka.kvd");
  ASSERT_EQ(b.size(), 24u);
  // The header's second pair is the text length, 0x14 = 20, which with the four header bytes makes
  // the 24 of the file.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0x08, 0x00, 0x14, 0x00}));
  EXPECT_TRUE(MarkerSaysSaveExists());
}

TEST_F(SaveFilesTest, FailedWriteIsReportedAndKeepsThePreviousSave) {
  SetUpGame();
  FillSaveRecord(1);
  ASSERT_TRUE(WriteSaveRecordFile(1));
  ASSERT_TRUE(WriteSummaryFile(1));
  Bytes before = Get("save1.kvd");
  // This folder is never created, so every write into it fails.
  plat::files::SetProgramFolder((dir_ / "gone").string());
  // Changes the record, so that a write reaching the old file would show in the comparison below.
  G.PlaySeconds = 9;
  FillSaveRecord(1);
  EXPECT_FALSE(WriteSaveRecordFile(1));
  EXPECT_FALSE(WriteSummaryFile(1));
  EXPECT_FALSE(WriteMarkerFile());
  // Back to the real folder, since SlotUsed reads the summary through it.
  plat::files::SetProgramFolder(dir_.string());
  EXPECT_EQ(Get("save1.kvd"), before);
  EXPECT_TRUE(SlotUsed(1));
  // The folder is good again, so these two fail by their slot number: only 1 to 3 are slots.
  EXPECT_FALSE(WriteSaveRecordFile(0));
  EXPECT_FALSE(WriteSaveRecordFile(4));
}

// Named pipes in place of a slot's record and summary, the marker and the
// world map: each reads at once as a missing file, and a save replaces the
// three with regular files that load again.
TEST_F(SaveFilesTest, NamedPipesReadAsMissingFiles) {
  // Opening a pipe that has no writer normally blocks, so a reader that opened one like a plain
  // file would hang the test here.
  for (const char* name : {"save1.kvd", "savesub1.kvd", "savearka.kvd", "mainmap.mdt"})
    ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0644), 0) << name;
  G.SaveSlots[1].PlaySeconds = 77;
  EXPECT_FALSE(ReadSaveRecordFile(1));
  EXPECT_EQ(G.SaveSlots[1].PlaySeconds, 77);
  EXPECT_EQ(ReadSummaryText(1), "");
  EXPECT_FALSE(SlotUsed(1));
  EXPECT_FALSE(MarkerSaysSaveExists());
  EXPECT_EQ(ReadMapFile("mainmap.mdt"), "");
  SetUpGame();
  FillSaveRecord(1);
  // Writes record, summary and marker together. They must take the pipes' places, as writing into
  // a pipe without a reader would block too.
  ASSERT_TRUE(WriteSaveFiles(1));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "save1.kvd"));
  EXPECT_TRUE(ReadSaveRecordFile(1));
  // 1234 comes from the new file; the 77 set above would mean the read changed nothing.
  EXPECT_EQ(G.SaveSlots[1].PlaySeconds, 1234);
  EXPECT_TRUE(SlotUsed(1));
  EXPECT_TRUE(MarkerSaysSaveExists());
}

}  // namespace
}  // namespace game
