// Presenting the desktop: composed at each pump and at the start of each
// wait; a loop that draws and pumps is paced to about 60 pictures a second.
#pragma once

#include <cstdint>

#include <cstddef>

#include "platform/image.h"

namespace plat {

inline constexpr double kFrameMs = 1000.0 / 60.0;

// Presents now if anything changed since the last picture.
void PresentNow();
// Presents at a pump: waits for the next picture slot when there is
// something new to show, presents nothing (and never waits) otherwise.
void PresentPaced();
// The change counter of everything shown (windows and their surfaces).
uint64_t ShownGeneration();
const Image& DesktopPicture();   // the last composed desktop
void ResetPresentation();

}  // namespace plat
