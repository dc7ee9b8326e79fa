/*
 * Checks how music rendered ahead of time is found, accepted and played. The fixture writes a
 * header and a known run of bytes to a temporary folder, and the tests open that file with a key
 * and a rate. A file whose header, length, key or rate does not agree must give no piece at all;
 * one that opens hands out its bytes buffer by buffer, then zeros. The last two tests need no
 * file: they check the path made from a piece's name and what the key depends on.
 */
#include "platform/prerendered_music.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kKey = 0x1234ABCD5678EF00ull;

// A rendered file in a folder of its own: the header, then `samples` bytes
// (byte i is i mod 251), optionally cut short or with a bad magic.
class RenderedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture's address is in the name, so two fixtures alive at once in a process do not
    // share a folder.
    dir_ = fs::temp_directory_path() / ("parvelin-rendered-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // `samples` is independent of h.dataBytes, which is how a case gets a file shorter or longer
  // than its header says. Every call overwrites the same Piece.pcm.
  std::string Write(const plat::RenderedHeader& h, size_t samples, bool badMagic = false) {
    const std::string path = (dir_ / "Piece.pcm").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_TRUE(plat::WriteRenderedHeader(f, h));
    for (size_t i = 0; i < samples; ++i) std::fputc(static_cast<int>(i % 251), f);
    std::fclose(f);
    if (badMagic) {
      // Mode "r+b" keeps the contents and replaces just the first byte; "wb" would empty the file.
      std::FILE* g = std::fopen(path.c_str(), "r+b");
      std::fputc('X', g);
      std::fclose(g);
    }
    return path;
  }
  // The rate stays at the header's default, which has to be 44100 for the first case below to
  // open.
  static plat::RenderedHeader Header(uint64_t endBytes, uint64_t dataBytes) {
    plat::RenderedHeader h;
    h.key = kKey;
    h.endBytes = endBytes;
    h.dataBytes = dataBytes;
    return h;
  }
  fs::path dir_;
};

TEST_F(RenderedFile, OnlyAWholeFileOfThePieceSettingsAndRateIsPlayed) {
  struct Case {
    const char* what;
    plat::RenderedHeader header;
    size_t written;
    bool badMagic;
    uint64_t key;
    int rate;
    bool opens;
  };
  // Each case after the first departs from it in one respect, so a refusal points to one check. In
  // the last, header and length agree on 802 bytes, which is 200 frames of four bytes and two
  // bytes over.
  const Case cases[] = {
      {"whole and matching", Header(400, 800), 800, false, kKey, 44100, true},
      {"another piece or SoundFont", Header(400, 800), 800, false, kKey + 1, 44100, false},
      {"another rate", Header(400, 800), 800, false, kKey, 48000, false},
      {"cut short", Header(400, 800), 796, false, kKey, 44100, false},
      {"longer than it says", Header(400, 800), 804, false, kKey, 44100, false},
      {"no file of ours", Header(400, 800), 800, true, kKey, 44100, false},
      {"its end after its samples", Header(804, 800), 800, false, kKey, 44100, false},
      {"half a frame", Header(400, 802), 802, false, kKey, 44100, false},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.header, c.written, c.badMagic);
    EXPECT_EQ(plat::RenderedPiece::Open(path, c.key, c.rate) != nullptr, c.opens) << c.what;
  }
  EXPECT_EQ(plat::RenderedPiece::Open((dir_ / "Missing.pcm").string(), kKey, 44100), nullptr);
  EXPECT_EQ(plat::RenderedPiece::Open(dir_.string(), kKey, 44100), nullptr) << "a folder";
}

TEST_F(RenderedFile, HandsOutTheSamplesInOrderThenSilenceAndTellsTheEndAfterTheBufferReachingIt) {
  // 1000 bytes of music, the piece's end after 600: buffers of 256 bytes.
  auto piece = plat::RenderedPiece::Open(Write(Header(600, 1000), 1000), kKey, 44100);
  ASSERT_NE(piece, nullptr);
  std::vector<uint8_t> heard;
  std::vector<bool> endedBefore;
  for (int call = 0; call < 6; ++call) {
    // Asked before Next, so entry i tells the state after i buffers: 512 bytes after two, still
    // short of 600, and 768 after three.
    endedBefore.push_back(piece->Ended());
    // Filled with a value other than zero, so bytes that Next leaves unwritten do not pass for
    // silence. The music stops 232 bytes into the fourth buffer; its last 24 bytes and the two
    // buffers after it must be zeros.
    std::vector<uint8_t> buf(256, 0xEE);
    piece->Next(buf.data(), buf.size());
    heard.insert(heard.end(), buf.begin(), buf.end());
  }
  for (size_t i = 0; i < heard.size(); ++i) {
    ASSERT_EQ(heard[i], i < 1000 ? static_cast<uint8_t>(i % 251) : 0) << "byte " << i;
  }
  // 768 bytes handed out after the third buffer: the fourth call tells the end.
  EXPECT_EQ(endedBefore, (std::vector<bool>{false, false, false, true, true, true}));
}

TEST(RenderedPath, IsThePieceWithThePcmExtension) {
  EXPECT_EQ(plat::RenderedPathFor("/game/Battle.mid"), "/game/Battle.pcm");
  EXPECT_EQ(plat::RenderedPathFor("Map.MID"), "Map.pcm");
  // The only dot is in the folder's name, so the extension is added to the end and the folder
  // stays as it is.
  EXPECT_EQ(plat::RenderedPathFor("dir.v2/Jingle"), "dir.v2/Jingle.pcm");
}

TEST(RenderedKey, ChangesWithThePieceTheSoundFontAndTheSettings) {
  const std::vector<char> piece = {'M', 'T', 'h', 'd', 1, 2, 3};
  const uint64_t k = plat::RenderedKey(piece, "/sf/a.sf2", 1000, "rate 44100");
  std::vector<char> other = piece;
  other.back() = 4;
  // Equal arguments must give an equal key, or a file written under it would be refused when
  // opened later.
  EXPECT_EQ(plat::RenderedKey(piece, "/sf/a.sf2", 1000, "rate 44100"), k);
  EXPECT_NE(plat::RenderedKey(other, "/sf/a.sf2", 1000, "rate 44100"), k);
  EXPECT_NE(plat::RenderedKey(piece, "/sf/b.sf2", 1000, "rate 44100"), k);
  EXPECT_NE(plat::RenderedKey(piece, "/sf/a.sf2", 1001, "rate 44100"), k);
  EXPECT_NE(plat::RenderedKey(piece, "/sf/a.sf2", 1000, "rate 48000"), k);
  // The parts' lengths count: moving a byte from one part to the next is another key.
  EXPECT_NE(plat::RenderedKey(piece, "/sf/a.sf2x", 1000, "rate 44100"),
            plat::RenderedKey(piece, "/sf/a.sf2", 1000, "xrate 44100"));
}

}  // namespace
