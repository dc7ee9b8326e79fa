// The frame windows on a headless desktop: a temporary program folder, a
// recording audio backend that notes the virtual time of each command, and
// the game state's frame members as at program start.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/help.h"
#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/headless/audio_log.h"
#include "platform/headless/headless.h"
#include "platform/msgbox.h"
#include "program_fixture.h"
#include "state/game_state.h"

namespace frame_test {

// Forwards to the recording log and notes when each command came and the
// loop flag at each Play.
class TimedAudio final : public plat::AudioBackend {
 public:
  struct Entry {
    double ms;
    std::string what;
    int loop;
  };
  plat::headless::AudioLog log;
  std::vector<Entry> entries;

  void MidiClose() override { Note("Close"); log.MidiClose(); }
  void MidiSetFileName(const std::string& p) override { Note("FileName " + p); log.MidiSetFileName(p); }
  void MidiOpen() override { Note("Open"); log.MidiOpen(); }
  void MidiPlay() override { log.MidiPlay(); Note("Play"); }
  int MidiMode() override { return log.MidiMode(); }
  int32_t SoundInitialize(int32_t w) override { return log.SoundInitialize(w); }
  int32_t SoundCreateBuffer(int32_t d, const std::vector<uint8_t>& b, int16_t f) override {
    return log.SoundCreateBuffer(d, b, f);
  }
  void SoundPlay(int32_t b) override { log.SoundPlay(b); }
  void SoundFree(int32_t b) override { Note("FreeBuffer " + std::to_string(b)); log.SoundFree(b); }
  void SoundTerminate(int32_t d) override { Note("Terminate " + std::to_string(d)); log.SoundTerminate(d); }

  int Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : entries) n += e.what == what;
    return n;
  }

 private:
  void Note(const std::string& what) {
    const double ms = plat::HasBackend() ? plat::CurrentBackend().NowMs() : -1;
    entries.push_back({ms, what, game::G.MusicLoop});
  }
};

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    program.SetUp();
    folder = program.Folder();
    plat::InstallAudioBackend(&audio);
    plat::SetHelpHook(game::ShowHelp);
  }
  void TearDown() override {
    if (backend) {
      plat::ResetDesktop();
      plat::ResetEvents();
      plat::SetBackend(nullptr);
    }
    plat::InstallAudioBackend(nullptr);
    program.TearDown();
  }
  // Copies a file of the built game folder into the program folder.
  void CopyFromGame(const std::string& name) { program.CopyGameFile(name); }
  // Answers every message box with the next answer of the list (then Ok).
  void Answer(std::vector<plat::MsgAnswer> answers) {
    answers_ = std::move(answers);
    plat::SetMsgResponder([this](const plat::MsgRecord&, plat::MsgAnswer& a) {
      a = plat::MsgAnswer::Ok;
      if (!answers_.empty()) {
        a = answers_.front();
        answers_.erase(answers_.begin());
      }
      return true;
    });
  }

  // A headless desktop with its virtual clock starting at the given time of day.
  void Desktop(double startSecondsOfDay = 10 * 3600) {
    plat::HeadlessBackend::Options o;
    o.startSecondsOfDay = startSecondsOfDay;
    backend = std::make_unique<plat::HeadlessBackend>(o);
    plat::SetBackend(backend.get());
    plat::ResetDesktop();
    plat::ResetEvents();
    plat::ClearMsgLog();
  }
  void SleepTo(double ms) { backend->SleepUntil(ms); }

  std::unique_ptr<plat::HeadlessBackend> backend;
  program_test::FreshProgram program;
  std::filesystem::path folder;
  TimedAudio audio;
  std::vector<plat::MsgAnswer> answers_;
};

}  // namespace frame_test
