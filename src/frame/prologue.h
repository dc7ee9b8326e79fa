// The prologue window `Start`: the story scrolls up in white over a blue to
// black gradient, then the game's title rises and two captions appear. S
// starts the game at any time, s once the title has risen. The whole
// prologue runs inside the window's load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/forms.h"

namespace game {

inline constexpr int kPrologueLineCount = 43;      // L(0) to L(42)
inline constexpr int kPrologueTitleLine = 42;      // "Parvelin"
inline constexpr uint32_t kPrologueStepMs = 10;    // at most one scroll step per 10 ms

// The prologue's lines L(0) to L(42) in order: 29 lines of story, 13 spacers
// (a single blank, L(35) empty) and the title.
const std::array<std::string, kPrologueLineCount>& PrologueLines();

// Start — the prologue window: the story, the rising title, the captions.
class StartWindow : public plat::Form {
 public:
  StartWindow();

  void OnLoad() override;          // the whole prologue
  void OnKeyPress(int ch) override;

  // Main — the shown picture.
  plat::PictureBox Main;
  // MainS — the hidden canvas with a backing image.
  plat::PictureBox MainS;
  // Label1 — "Produced By Vesk", shown at the end.
  plat::Label Label1;
  // Label2 — the key hint, shown at the end.
  plat::Label Label2;

  // PrologueDone — flag: the title has risen.
  int16_t PrologueDone = 0;
  std::array<int32_t, kPrologueLineCount> Y{};  // line positions (pixels)

 protected:
  void Reset() override;

 private:
  // False once the window was closed (or opened anew) since run started.
  bool Running(uint64_t run) const { return Loaded() && run == run_; }
  bool ScrollStory(uint64_t run, uint32_t& lastTick);
  bool RaiseTitle(uint64_t run, uint32_t& lastTick);
  uint64_t run_ = 0;
};

// Start — the prologue window; the one object, made on first use.
StartWindow& Start();

}  // namespace game
