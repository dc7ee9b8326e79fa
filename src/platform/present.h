// Presenting the desktop: composed at each pump and at the start of each
// wait; a loop that draws and pumps is paced to about 60 pictures a second.
#pragma once

#include <cstdint>

#include <cstddef>

#include "platform/image.h"

namespace plat {

inline constexpr double kFrameMs = 1000.0 / 60.0;

// Presents now if anything changed since the last picture; only the changed
// part of the desktop is composed and handed to the backend.
void PresentNow();
// Presents at a pump when there is something new to show; nothing (and no
// wait) otherwise. It first waits for the next picture slot, about 60 a
// second, except in the top-level loop's own pass and the battle step
// (outside handlers and FramesFor): there it never waits and leaves a
// picture that comes sooner to the next pump or wait.
void PresentPaced();
// Presents when there is something new and the last picture is at least a
// picture slot old; never waits (the battle's step wait).
void PresentIfDue();
// While one lives, the pumps of the current loop are paced like a handler's
// (FramesFor uses it).
struct FrameLoop {
  FrameLoop();
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;
};
// The change counter of everything shown (windows and their surfaces).
uint64_t ShownGeneration();
const Image& DesktopPicture();   // the last composed desktop
// Composes into the desktop picture the parts that went from their picture
// boxes straight to the backend (Backend::DirectPart), so that it is whole;
// a backend calls it before it reads the desktop picture outside the parts
// it is handed.
void SettleDesktopPicture();
void ResetPresentation();

// Where the desktop lies in a real window of outW x outH pixels: scaled by
// the largest integer factor that fits (sharp pixels), centred; when even
// factor 1 does not fit, shrunk to fit with its proportions (factor 0).
struct DesktopPlacement {
  int x = 0, y = 0, w = 0, h = 0, factor = 1;
};
DesktopPlacement PlaceDesktop(int outW, int outH);

}  // namespace plat
