/*
 * Checks the reading and writing of files in the program folder, both as raw bytes and as text
 * behind a four-byte header, and the conversion between UTF-8 and code page 932. Put and Get reach
 * the folder through plain streams, so a test can prepare or inspect exact bytes without relying
 * on the functions it checks. The functions under test take bare names and resolve them against
 * the program folder set up before each test, while ReadPath and StampOf take the full path that
 * PathOf gives.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "program_fixture.h"

namespace plat::files {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh program folder of its own.
class FilesTest : public ::testing::Test {
 protected:
  // The program folder has to be set up first, since dir_ is taken from it. program_ is a plain
  // member, so its SetUp and TearDown are called by hand.
  void SetUp() override {
    program_.SetUp();
    dir_ = program_.Folder();
  }
  void TearDown() override { program_.TearDown(); }
  // Opening the stream this way truncates, so a second Put under the same name leaves nothing of
  // the longer file before it. The stream closes on return, which flushes the bytes before the
  // next read.
  void Put(const std::string& name, const Bytes& b) {
    std::ofstream f(dir_ / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  // A missing file gives empty Bytes, just as an empty one does; tests that must tell them apart
  // ask fs::exists.
  Bytes Get(const std::string& name) {
    std::ifstream f(dir_ / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
  }
  program_test::FreshProgram program_;
  fs::path dir_;
};

TEST_F(FilesTest, MarkerTextIsWrittenAsTwentyFourBytes) {
  ASSERT_TRUE(WriteTaggedString("m.kvd", "ファイルはあります。"));
  Bytes b = Get("m.kvd");
  ASSERT_EQ(b.size(), 24u);
  // The header is two 16-bit values, low byte first: the tag 8, then the text's length in bytes.
  // Ten characters of two bytes each make 20, or 0x14, and 4 + 20 gives the 24 above.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0x08, 0x00, 0x14, 0x00}));
  // フ = 83 74, 。 = 81 42
  EXPECT_EQ(b[4], 0x83);
  EXPECT_EQ(b[5], 0x74);
  EXPECT_EQ(b[22], 0x81);
  EXPECT_EQ(b[23], 0x42);
  EXPECT_EQ(ReadTaggedString("m.kvd"), "ファイルはあります。");
}

TEST_F(FilesTest, MissingFileReadsEmptyAndIsCreated) {
  EXPECT_EQ(ReadTaggedString("none.kvd"), "");
  ASSERT_TRUE(fs::exists(dir_ / "none.kvd"));
  EXPECT_EQ(fs::file_size(dir_ / "none.kvd"), 0u);
}

TEST_F(FilesTest, WorldSizedTextReadsWhole) {
  // 0x30, 0x75 is 0x7530, a count of 30000, close to the 32767 a signed 16-bit value can hold.
  Bytes b{0x08, 0x00, 0x30, 0x75};
  for (int i = 0; i < 30000; ++i) b.push_back('0' + i % 10);
  ASSERT_EQ(b.size(), 30004u);
  Put("map.mdt", b);
  std::string t = ReadTaggedString("map.mdt");
  ASSERT_EQ(t.size(), 30000u);
  EXPECT_EQ(t.substr(0, 12), "012345678901");
  EXPECT_EQ(t.back(), '9');
}

// Bad files: each gives its documented result, never more bytes than present.
TEST_F(FilesTest, BadTaggedStringsGiveDefinedResults) {
  struct Case {
    const char* what;
    Bytes file;
    // The expected UTF-8. EF BF BD is U+FFFD, which stands in for each byte that cannot be
    // decoded. The literal is split before "B" because the hex escape would otherwise take that
    // letter as another digit.
    std::string text;
  } cases[] = {
      {"empty", {}, ""},
      {"shorter than the header", {0x08, 0x00, 0x02}, ""},
      {"tag other than 8", {0x02, 0x00, 0x02, 0x00, 'A', 'B'}, ""},
      {"count larger than the file", {0x08, 0x00, 0x10, 0x00, 'A', 'B'}, "AB"},
      {"count with the high bit", {0x08, 0x00, 0xFF, 0xFF, '1'}, "1"},
      {"count shorter than the file", {0x08, 0x00, 0x01, 0x00, 'A', 'B'}, "A"},
      {"invalid lead byte", {0x08, 0x00, 0x03, 0x00, 'A', 0xA0, 'B'},
       "A\xEF\xBF\xBD" "B"},
      {"lone lead byte at the end", {0x08, 0x00, 0x02, 0x00, 'A', 0x83},
       "A\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    Put("bad.kvd", c.file);
    EXPECT_EQ(ReadTaggedString("bad.kvd"), c.text) << c.what;
    // 99 is larger than any file in the table, so the check also fails if the call leaves used
    // unset.
    size_t used = 99;
    DecodeTaggedString(c.file.data(), c.file.size(), &used);
    EXPECT_LE(used, c.file.size()) << c.what;
  }
}

TEST_F(FilesTest, HugeFileIsReadOnlyAsFarAsItsText) {
  Bytes b{0x08, 0x00, 0x03, 0x00, 'a', 'b', 'c'};
  // Growing to 20 MiB keeps the first seven bytes, so the header still announces three bytes of
  // text.
  b.resize(size_t{20} << 20, 'x');
  Put("huge.kvd", b);
  EXPECT_EQ(ReadTaggedString("huge.kvd"), "abc");
  EXPECT_EQ(ReadBytes("huge.kvd").size(), kMaxReadBytes);
}

// A named pipe, a device or a folder in place of a game file reads at once
// as a missing file would (no bytes, the empty text) and is never written
// through; a plain open or read of a pipe with no writer would wait for ever.
TEST_F(FilesTest, SpecialFilesReadAsMissingWithoutWaiting) {
  ASSERT_EQ(::mkfifo((dir_ / "pipe.kvd").c_str(), 0644), 0);
  fs::create_directory(dir_ / "folder.kvd");
  // The device never reaches an end of file, so a read that waited for one would not return.
  fs::create_symlink("/dev/zero", dir_ / "device.kvd");
  for (const char* name : {"pipe.kvd", "folder.kvd", "device.kvd"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadBytes(name).empty());
    EXPECT_EQ(ReadTaggedString(name), "");
    bool whole = true;
    EXPECT_TRUE(ReadPath(PathOf(name), 100, &whole).empty());
    EXPECT_FALSE(whole);
    FileStamp stamp;
    EXPECT_FALSE(StampOf(PathOf(name), stamp));
    EXPECT_FALSE(WriteTaggedString(name, "x"));
  }
  // The refused write must also not have swapped the pipe for a regular file.
  EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.kvd"));
  // Replacing the file puts a regular one in the pipe's place.
  ASSERT_TRUE(ReplaceFile("pipe.kvd", Bytes{1, 2, 3}));
  EXPECT_EQ(ReadBytes("pipe.kvd"), (Bytes{1, 2, 3}));
}

// Reads by full path stop at their limit and say whether they got it all.
TEST_F(FilesTest, PathReadsStopAtTheirLimit) {
  Put("f.bin", Bytes(1000, 7));
  struct Case {
    // A limit equal to the file's size still counts as whole: 1000 of 1000 bytes is true, 999 is
    // false.
    size_t limit;
    size_t got;
    bool whole;
  } cases[] = {{999, 999, false}, {1000, 1000, true}, {5000, 1000, true}, {0, 0, false}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that never sets it fails.
    bool whole = !c.whole;
    EXPECT_EQ(ReadPath(PathOf("f.bin"), c.limit, &whole).size(), c.got) << c.limit;
    EXPECT_EQ(whole, c.whole) << c.limit;
  }
  bool whole = true;
  EXPECT_TRUE(ReadPath(PathOf("none.bin"), 10, &whole).empty());
  EXPECT_FALSE(whole);
  EXPECT_FALSE(fs::exists(dir_ / "none.bin"));  // nothing created
  // A stamp changes with the content.
  FileStamp a, b;
  ASSERT_TRUE(StampOf(PathOf("f.bin"), a));
  // One byte longer, so the two contents differ in size even when both writes fall within the same
  // clock tick.
  Put("f.bin", Bytes(1001, 7));
  ASSERT_TRUE(StampOf(PathOf("f.bin"), b));
  EXPECT_NE(a, b);
}

TEST(Cp932Test, RoundTripOfCharacters) {
  struct Case {
    const char* utf8;
    Bytes cp932;
  } cases[] = {
      {"～", {0x81, 0x60}}, {"①", {0x87, 0x40}}, {"－", {0x81, 0x7C}},
      {"￥", {0x81, 0x8F}}, {"ＡＢＣ", {0x82, 0x60, 0x82, 0x61, 0x82, 0x62}},
      {"ｚ", {0x82, 0x9A}}, {"あ", {0x82, 0xA0}}, {"漢", {0x8A, 0xBF}},
      {"ｱ", {0xB1}},        {"09^:", {'0', '9', '^', ':'}},
      {"なし", {0x82, 0xC8, 0x82, 0xB5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
  }
  // A character code page 932 cannot hold is written as "?".
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80z"), (Bytes{'a', '?', 'z'}));
}

TEST_F(FilesTest, InPlaceWriteKeepsTailAndReplaceDoesNot) {
  Put("f.bin", Bytes{1, 2, 3, 4, 5});
  ASSERT_TRUE(WriteBytesInPlace("f.bin", Bytes{9, 9}));
  EXPECT_EQ(Get("f.bin"), (Bytes{9, 9, 3, 4, 5}));
  ASSERT_TRUE(ReplaceFile("f.bin", Bytes{7}));
  EXPECT_EQ(Get("f.bin"), (Bytes{7}));
  // No temporary file may remain beside the replaced one.
  EXPECT_FALSE(fs::exists(dir_ / "f.bin.tmp"));
}

TEST_F(FilesTest, FailedWritesReportFailureAndKeepOldFile) {
  Put("keep.bin", Bytes{1, 2});
  SetProgramFolder((dir_ / "no_such_folder").string());
  EXPECT_FALSE(ReplaceFile("keep.bin", Bytes{3}));
  EXPECT_FALSE(WriteBytesInPlace("keep.bin", Bytes{3}));
  // The valid folder is restored so that the last write below can fail only for its length: 40000
  // bytes exceed a signed 16-bit count.
  SetProgramFolder(dir_.string());
  EXPECT_EQ(Get("keep.bin"), (Bytes{1, 2}));
  EXPECT_FALSE(WriteTaggedString("long.kvd", std::string(40000, 'a')));
}

TEST_F(FilesTest, DeleteIgnoresMissingFileAndSignedValues) {
  // Nothing is asserted here; the call only has to return without throwing.
  DeleteFile("never.kvd");
  Put("x.kvd", Bytes{1});
  DeleteFile("x.kvd");
  EXPECT_FALSE(fs::exists(dir_ / "x.kvd"));
  Bytes b;
  PutI16(b, -2);
  PutI16(b, 30000);
  // Low byte first: -2 is 0xFFFE in two's complement and 30000 is 0x7530.
  EXPECT_EQ(b, (Bytes{0xFE, 0xFF, 0x30, 0x75}));
  EXPECT_EQ(GetI16(b.data()), -2);
  EXPECT_EQ(GetI16(b.data() + 2), 30000);
}

}  // namespace
}  // namespace plat::files
