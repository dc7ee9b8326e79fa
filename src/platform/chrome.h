// Drawing of the window manager's own parts on the desktop picture: classic
// grey 3D frames, caption bars, buttons, lists and the message-box icons.
#pragma once

#include <string>

#include <cstddef>

#include "platform/image.h"
#include "platform/surface.h"

namespace plat::chrome {

inline constexpr Color kFace = Rgb(192, 192, 192), kLight = Rgb(255, 255, 255), kShadow = Rgb(128, 128, 128),
                       kDark = Rgb(0, 0, 0), kCaption = Rgb(0, 0, 128), kCaptionEnd = Rgb(16, 132, 208),
                       kInactive = Rgb(128, 128, 128);

// Every drawing below stays inside the desktop picture and inside the clip
// rectangle, when one is set (recomposing a changed part of the desktop).
struct ClipRect {
  int x = 0, y = 0, w = 1 << 30, h = 1 << 30;
};
void SetClip(const ClipRect& clip);
void ClearClip();

void Fill(Image& img, int x, int y, int w, int h, Color c);           // clipped
void Raised(Image& img, int x, int y, int w, int h, bool pressed);   // 3D edge of a button/frame
void Sunken(Image& img, int x, int y, int w, int h);
void Blit(Image& dst, int x, int y, const Image& src);               // clipped copy
void Text(Image& img, int x, int y, const FontSpec& font, const std::string& utf8, Color c);
int TextWidth(const FontSpec& font, const std::string& utf8);
int LineHeight(const FontSpec& font);
// Centred wrapped caption inside a box.
void CentredText(Image& img, int x, int y, int w, int h, const FontSpec& font, const std::string& utf8, Color c);
void Disc(Image& img, int cx, int cy, int r, Color c);
void Triangle(Image& img, int cx, int top, int size, Color c);
// A frame with caption around a client area; returns nothing, draws at (x,y).
void Frame(Image& img, int x, int y, int w, int h, bool sizable, bool controlBox, bool active, const std::string& caption);

}  // namespace plat::chrome
