#include "frame/sound_module.h"

#include <gmock/gmock.h>

#include "audio_fixture.h"
#include "frame/music_player.h"

using ::testing::ElementsAre;

namespace {

using SoundModuleTest = AudioFixture;

TEST_F(SoundModuleTest, RebindLoadsTheThreeEffectsForTheBattleWindow) {
  Write("Snd01.wav", Wav());
  Write("Snd02.wav", Wav());
  Write("Snd03.wav", Wav());
  game::SoundRebind(42);
  EXPECT_NE(soundHandle_, 0);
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
  std::filesystem::create_directory(plat::files::PathOf("Snd01.wav"));
  game::SoundRebind(1);
  EXPECT_EQ(heroHurt_, 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SoundModuleTest, AnUnreadableWavIsReportedAndStaysSilent) {
  std::string path = Write("Snd01.wav", Wav());
  std::filesystem::permissions(path, std::filesystem::perms::none);
  if (std::ifstream(path).good()) GTEST_SKIP() << "running with rights that read every file";
  game::SoundRebind(1);
  EXPECT_EQ(heroHurt_, 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "書き込みできません。");
  EXPECT_EQ(Boxes()[0].title, "VbDSnd.Dll");
}

TEST_F(SoundModuleTest, AFailingDeviceIsReportedOnceAtEveryBattleStart) {
  Write("Snd01.wav", Wav());
  Write("Snd02.wav", Wav());
  Write("Snd03.wav", Wav());
  log_.SetDeviceFails(true);
  for (int battle = 1; battle <= 3; ++battle) {
    game::SoundRebind(battle);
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
  log_.ClearLog();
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
  EXPECT_THAT(log_.Log(), ElementsAre("Close", "FreeBuffer 0", "FreeBuffer 0", "FreeBuffer 0"));
}

}  // namespace
