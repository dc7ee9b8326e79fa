// The start-up window: the first window of the program. Its load runs the
// whole start-up (the clock window, the music paths, the maker's jingle) and
// ends by showing the bar and the title; its unload is the shutdown.
#pragma once

#include "platform/forms.h"

namespace game {

// Jingle — the start-up window: the maker's jingle.
class JingleWindow : public plat::Form {
 public:
  JingleWindow();
  // Pic — the picture filling the window, where the maker's text fades in.
  plat::PictureBox Pic;
  // Label1 — the maker's caption, hidden until the end.
  plat::Label Label1;
  void OnLoad() override;    // the start-up sequence
  void OnUnload() override;  // the shutdown steps
};

// Jingle — the start-up window (the maker's jingle); the one object.
JingleWindow& Jingle();

// The program's entry: loads Jingle (the start-up runs in its load).
void RunStartUp();

// The maker's text of the picture, two lines.
inline constexpr const char* kMakerText = "      Vesk\n  PRESENTS";
inline constexpr const char* kMakerCaption = "This Program Was Produced By Vesk.";

}  // namespace game
