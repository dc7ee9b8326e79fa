/*
 * Checks the battle sound effects through the calls made on a recording audio log, the buffer
 * handles left behind and the message boxes shown. A battle start frees the three previous
 * buffers, opens the device for the given window and then makes new buffers from the WAV files, so
 * the handles change with every rebind. Handle 0 stands for a silent effect: playing it sounds
 * nothing, and a missing file leaves it without a message. Read counts taken through the file
 * layer's fault hook show when a WAV comes from disk and when from the bytes kept. Shutdown closes
 * the music player first and the sound device last.
 */
#include "frame/sound_module.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio_fixture.h"
#include "frame/music_player.h"
#include "platform/audio.h"
#include "platform/files.h"

using ::testing::ElementsAre;

namespace {

using SoundModuleTest = AudioFixture;

TEST_F(SoundModuleTest, RebindLoadsTheThreeEffectsForTheBattleWindow) {
  Write("Snd01.wav", Wav());
  Write("Snd02.wav", Wav());
  Write("Snd03.wav", Wav());
  game::SoundRebind(42);
  EXPECT_NE(soundHandle_, 0);
  // Index 3, because three FreeBuffer lines come first even when no battle has gone before.
  EXPECT_EQ(log_.Log()[3], "Initialize 42");
  ASSERT_NE(heroHurt_, 0);
  ASSERT_NE(shot_, 0);
  ASSERT_NE(enemyHit_, 0);
  EXPECT_EQ(log_.LiveBuffers().size(), 3u);
  game::SoundPlay(shot_);
  game::SoundPlay(shot_);
  game::SoundPlay(heroHurt_);
  EXPECT_THAT(log_.Sounded(), ElementsAre(shot_, shot_, heroHurt_));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundModuleTest, ASecondRebindFreesTheLastBattlesBuffersFirst) {
  Write("Snd01.wav", Wav());
  Write("Snd02.wav", Wav());
  Write("Snd03.wav", Wav());
  game::SoundRebind(1);
  // Copied now because the rebind overwrites the three handles, and the old values are needed to
  // recognise the frees.
  int32_t old[3] = {heroHurt_, shot_, enemyHit_};
  log_.ClearLog();
  game::SoundRebind(2);
  EXPECT_THAT(std::vector<std::string>(log_.Log().begin(), log_.Log().begin() + 4),
              ElementsAre("FreeBuffer " + std::to_string(old[0]), "FreeBuffer " + std::to_string(old[1]),
                          "FreeBuffer " + std::to_string(old[2]), "Initialize 2"));
  EXPECT_EQ(log_.LiveBuffers().size(), 3u);
  EXPECT_EQ(log_.LiveBuffers().count(old[0]), 0u);
}

TEST_F(SoundModuleTest, MissingWavFilesGiveSilentBufferZero) {
  Write("Snd02.wav", Wav());
  game::SoundRebind(1);
  EXPECT_EQ(heroHurt_, 0);
  EXPECT_NE(shot_, 0);
  EXPECT_EQ(enemyHit_, 0);
  game::SoundPlay(heroHurt_);
  game::SoundPlay(enemyHit_);
  EXPECT_TRUE(log_.Sounded().empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundModuleTest, ADirectoryWhereTheWavShouldBeIsNoFile) {
  // The name exists here, so a test for mere existence would take the directory for a WAV file.
  std::filesystem::create_directory(plat::files::PathOf("Snd01.wav"));
  game::SoundRebind(1);
  EXPECT_EQ(heroHurt_, 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundModuleTest, AnUnreadableWavIsReportedAndStaysSilent) {
  std::string path = Write("Snd01.wav", Wav());
  std::filesystem::permissions(path, std::filesystem::perms::none);
  // Some accounts, root for one, can read a file without any permission bits; the error under test
  // could not arise there.
  if (std::ifstream(path).good()) GTEST_SKIP() << "running with rights that read every file";
  game::SoundRebind(1);
  EXPECT_EQ(heroHurt_, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "書き込みできません。");
  EXPECT_EQ(Boxes()[0].title, "VbDSnd.Dll");
}

// Resets the file layer's fault hook when a test ends.
struct HookGuard {
  // Done in a destructor because a failed ASSERT returns early from the test body. A hook left
  // installed would refer to that body's dead local variables and would still see the file steps
  // of later tests.
  ~HookGuard() { plat::files::SetFaultHook(nullptr); }
};

// Each WAV file is read once while it stays unchanged: later battle starts
// make their buffers from the bytes kept; a file that changes is read again.
TEST_F(SoundModuleTest, EachWavIsReadOnceWhileItIsUnchanged) {
  HookGuard guard;
  Write("Snd01.wav", Wav());
  Write("Snd02.wav", Wav());
  Write("Snd03.wav", Wav());
  std::vector<std::string> reads;
  plat::files::SetFaultHook([&](plat::files::FileStep step, const std::string& path) {
    // The hook sees other steps too, so only reads are noted; returning false lets the step go
    // ahead.
    if (step == plat::files::FileStep::Read) reads.push_back(std::filesystem::path(path).filename().string());
    return false;
  });
  for (int battle = 1; battle <= 3; ++battle) {
    game::SoundRebind(battle);
    ASSERT_NE(shot_, 0);
  }
  // Three battle starts with three effects make nine loads but only three reads.
  EXPECT_THAT(reads, ElementsAre("Snd01.wav", "Snd02.wav", "Snd03.wav"));
  // A changed file is read again, and its new bytes are what the buffer gets.
  Write("Snd02.wav", "not a wave file at all");
  game::SoundRebind(4);
  EXPECT_THAT(reads, ElementsAre("Snd01.wav", "Snd02.wav", "Snd03.wav", "Snd02.wav"));
  // Handle 0 shows that the new bytes were used: the kept ones would still have given a buffer.
  // Bytes that are no WAV are not reported.
  EXPECT_EQ(shot_, 0);
  EXPECT_NE(heroHurt_, 0);
  EXPECT_TRUE(Boxes().empty());
}

// Sound files are read up to 4 MiB: a larger one stays silent, unreported
// and unread at later battle starts; one of exactly the cap loads.  A named
// pipe in a sound file's place is no file and is not waited on.
TEST_F(SoundModuleTest, WavFilesOverTheCapAndPipesStaySilent) {
  HookGuard guard;
  std::string big = Wav();
  // Zeros pad a valid WAV to exactly the cap, so the extra "x" puts Snd01.wav one byte over it.
  big.resize(plat::kMaxSoundFileBytes, '\0');
  Write("Snd01.wav", big + "x");
  Write("Snd02.wav", big);
  // Opening a pipe for reading normally blocks until a writer appears, so a loader that tried it
  // would hang this test.
  ASSERT_EQ(::mkfifo(plat::files::PathOf("Snd03.wav").c_str(), 0644), 0);
  int reads = 0;
  plat::files::SetFaultHook([&](plat::files::FileStep step, const std::string&) {
    reads += step == plat::files::FileStep::Read;
    return false;
  });
  game::SoundRebind(1);
  EXPECT_EQ(heroHurt_, 0);
  EXPECT_NE(shot_, 0);
  EXPECT_EQ(enemyHit_, 0);
  EXPECT_EQ(reads, 2);
  game::SoundRebind(2);
  EXPECT_EQ(heroHurt_, 0);
  // Still 2, so the refusal of the oversized file is remembered as well as the bytes of the
  // accepted one.
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(Boxes().empty());
}

// A read that fails is reported with the error's text, and that effect stays
// silent; the next battle start tries the file again.
TEST_F(SoundModuleTest, AFailedReadIsReportedAndTriedAgainNextTime) {
  HookGuard guard;
  Write("Snd01.wav", Wav());
  Write("Snd02.wav", Wav());
  Write("Snd03.wav", Wav());
  bool failing = true;
  plat::files::SetFaultHook([&](plat::files::FileStep step, const std::string& path) {
    // Captured by reference, the flag can end the fault later without a new hook; true makes the
    // step fail.
    return failing && step == plat::files::FileStep::Read && path == plat::files::PathOf("Snd02.wav");
  });
  game::SoundRebind(1);
  EXPECT_EQ(shot_, 0);
  EXPECT_NE(heroHurt_, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "デバイス I/O エラーです。");
  EXPECT_EQ(Boxes()[0].title, "VbDSnd.Dll");
  failing = false;
  game::SoundRebind(2);
  EXPECT_NE(shot_, 0);
  // The boxes add up over the test, so a count still at 1 means the second start reported nothing.
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(SoundModuleTest, AFailingDeviceIsReportedOnceAtEveryBattleStart) {
  Write("Snd01.wav", Wav());
  Write("Snd02.wav", Wav());
  Write("Snd03.wav", Wav());
  log_.SetDeviceFails(true);
  for (int battle = 1; battle <= 3; ++battle) {
    game::SoundRebind(battle);
    // One box for each start, not one for each effect: after the second battle there are 2, not 6.
    ASSERT_EQ(Boxes().size(), static_cast<size_t>(battle));
    EXPECT_EQ(soundHandle_, 0);
    EXPECT_EQ(heroHurt_, 0);
    EXPECT_EQ(shot_, 0);
    EXPECT_EQ(enemyHit_, 0);
  }
  for (const plat::MsgRecord& b : Boxes()) {
    EXPECT_EQ(b.text, "Direct Soundインターフェースが作成できません。");
    EXPECT_EQ(b.title, "VbDSnd.Dll");
    EXPECT_EQ(b.icon, plat::MsgIcon::Exclamation);
    EXPECT_EQ(b.buttons, plat::MsgButtons::Ok);
  }
  // No buffer was asked for without a device.
  EXPECT_EQ(std::count_if(log_.Log().begin(), log_.Log().end(),
                          [](const std::string& l) { return l.rfind("CreateBuffer", 0) == 0; }),
            0);
}

TEST_F(SoundModuleTest, ShutdownClosesThePlayerFreesTheBuffersAndClosesTheDevice) {
  Write("Snd01.wav", Wav());
  Write("Snd02.wav", Wav());
  Write("Snd03.wav", Wav());
  game::PlayMusic(Write("Map.mid", "MThd"), 1);
  game::SoundRebind(1);
  // Drops the lines of the music start and the rebind, since the list below must match the whole
  // log.
  log_.ClearLog();
  // The handle variables keep their values through shutdown; the expected lines below are built
  // from them afterwards.
  game::ShutdownMusicAndSound();
  EXPECT_THAT(log_.Log(), ElementsAre("Close", "FreeBuffer " + std::to_string(heroHurt_),
                                      "FreeBuffer " + std::to_string(shot_),
                                      "FreeBuffer " + std::to_string(enemyHit_),
                                      "Terminate " + std::to_string(soundHandle_)));
  EXPECT_FALSE(log_.DeviceOpen());
  EXPECT_EQ(log_.MidiMode(), plat::kMidiModeNotOpen);
}

TEST_F(SoundModuleTest, ShutdownBeforeAnyBattleTerminatesNothing) {
  game::ShutdownMusicAndSound();
  // Buffers are freed without a check for 0, while Terminate is left out when no device was
  // opened.
  EXPECT_THAT(log_.Log(), ElementsAre("Close", "FreeBuffer 0", "FreeBuffer 0", "FreeBuffer 0"));
}

}  // namespace
