/*
 * Checks the music player by the calls it makes on a logged audio device and by the state that
 * device is left in. PlayMusic closes the device, names the piece, opens and plays it, and stores
 * the loop flag. MusicLoopTick later reads that flag with the device's mode to decide on a
 * restart, so the tests start a piece, end it by hand and then tick.
 */
#include "frame/music_player.h"

#include <gmock/gmock.h>

#include "audio_fixture.h"

using ::testing::ElementsAre;

namespace {

using MusicPlayerTest = AudioFixture;

TEST_F(MusicPlayerTest, PlayMusicClosesNamesOpensSetsTheLoopAndPlays) {
  std::string map = Write("Map.mid", "MThd");
  game::PlayMusic(map, 1);
  EXPECT_THAT(log_.Log(), ElementsAre("Close", "FileName " + map, "Open", "Play"));
  EXPECT_EQ(musicLoop_, 1);
  // The log shows the calls made, the mode shows that the device accepted them.
  EXPECT_EQ(log_.MidiMode(), plat::kMidiModePlaying);

  std::string jingle = Write("Jingle.mid", "MThd");
  game::PlayMusic(jingle, 0);
  // The second call must overwrite the 1 left by the map piece, or the jingle would loop.
  EXPECT_EQ(musicLoop_, 0);
  EXPECT_EQ(log_.OpenPiece(), jingle);
}

// Each row: the loop flag, whether the piece has ended before the tick, and
// whether the tick restarts it.
struct TickCase {
  uint8_t loop;
  bool ended;
  bool restarts;
};

void PrintTo(const TickCase& c, std::ostream* os) {
  *os << "loop " << int(c.loop) << (c.ended ? ", ended" : ", playing");
}

class MusicLoopTickTest : public AudioFixture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(MusicLoopTickTest, RestartsOnlyAStoppedLoopingPiece) {
  const TickCase c = GetParam();
  std::string path = Write("Battle.mid", "MThd");
  game::PlayMusic(path, c.loop);
  if (c.ended) log_.EndPiece();
  // Drops the calls PlayMusic logged, so that what follows is the tick's work alone.
  log_.ClearLog();
  game::MusicLoopTick();
  if (c.restarts) {
    // No FileName entry here: a restart reopens the piece already named on the device.
    EXPECT_THAT(log_.Log(), ElementsAre("Close", "Open", "Play"));
    EXPECT_EQ(log_.OpenPiece(), path);
    EXPECT_EQ(log_.MidiMode(), plat::kMidiModePlaying);
  } else {
    EXPECT_TRUE(log_.Log().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MusicLoopTickTest,
                         ::testing::Values(TickCase{1, true, true}, TickCase{1, false, false},
                                           TickCase{0, true, false}, TickCase{0, false, false}));

TEST_F(MusicPlayerTest, ALoopingPieceRestartsEveryTimeItEnds) {
  std::string path = Write("Town.mid", "MThd");
  game::PlayMusic(path, 1);
  for (int i = 0; i < 3; ++i) {
    log_.EndPiece();
    game::MusicLoopTick();
    ASSERT_EQ(log_.MidiMode(), plat::kMidiModePlaying) << "end " << i;
    game::MusicLoopTick();  // playing: left alone
  }
  // One Play from PlayMusic and three from the restarts; if the second tick of a round restarted
  // too, there would be 7.
  EXPECT_EQ(std::count(log_.Log().begin(), log_.Log().end(), "Play"), 4);
}

TEST_F(MusicPlayerTest, PlayMusicDuringALoopingPieceReplacesItAndItsLoopFlag) {
  std::string battle = Write("Battle.mid", "MThd");
  std::string victory = Write("TTaosita.mid", "MThd");
  game::PlayMusic(battle, 1);
  game::PlayMusic(victory, 0);
  EXPECT_EQ(log_.OpenPiece(), victory);
  EXPECT_EQ(log_.MidiMode(), plat::kMidiModePlaying);
  // The fanfare ends: it plays once, so the battle theme does not come back.
  log_.EndPiece();
  log_.ClearLog();
  game::MusicLoopTick();
  EXPECT_TRUE(log_.Log().empty());
  EXPECT_EQ(log_.MidiMode(), plat::kMidiModeStopped);
}

TEST_F(MusicPlayerTest, AMissingLoopingPieceStaysSilentAndIsNotRetried) {
  // No test writes this file, so the open fails and the device stays not open, which the tick must
  // not take for an ended piece.
  game::PlayMusic(plat::files::PathOf("Missing.mid"), 1);
  EXPECT_EQ(log_.MidiMode(), plat::kMidiModeNotOpen);
  log_.ClearLog();
  game::MusicLoopTick();
  EXPECT_TRUE(log_.Log().empty());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
