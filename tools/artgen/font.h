// A small 5x7 pixel font for labels and the title lettering.
#pragma once

#include <cctype>
#include <cstdint>
#include <string_view>

namespace artfont {

// Returns the glyph's seven rows (five bits each, bit 4 = left column), or
// nullptr for a character the font lacks.
inline const uint8_t* Glyph(char c) {
  // Static storage keeps the returned pointer valid after the call; the caller must not free it.
  static const uint8_t kDigits[10][7] = {
      {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},   {14, 17, 1, 2, 4, 8, 31},
      {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2},  {31, 16, 30, 1, 1, 17, 14},
      {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},    {14, 17, 17, 14, 17, 17, 14},
      {14, 17, 17, 15, 1, 2, 12}};
  static const uint8_t kUpper[26][7] = {
      {14, 17, 17, 31, 17, 17, 17}, {30, 17, 17, 30, 17, 17, 30}, {14, 17, 16, 16, 16, 17, 14},
      {28, 18, 17, 17, 17, 18, 28}, {31, 16, 16, 30, 16, 16, 31}, {31, 16, 16, 30, 16, 16, 16},
      {14, 17, 16, 23, 17, 17, 15}, {17, 17, 17, 31, 17, 17, 17}, {14, 4, 4, 4, 4, 4, 14},
      {7, 2, 2, 2, 2, 18, 12},      {17, 18, 20, 24, 20, 18, 17}, {16, 16, 16, 16, 16, 16, 31},
      {17, 27, 21, 21, 17, 17, 17}, {17, 17, 25, 21, 19, 17, 17}, {14, 17, 17, 17, 17, 17, 14},
      {30, 17, 17, 30, 16, 16, 16}, {14, 17, 17, 17, 21, 18, 13}, {30, 17, 17, 30, 20, 18, 17},
      {15, 16, 16, 14, 1, 1, 30},   {31, 4, 4, 4, 4, 4, 4},       {17, 17, 17, 17, 17, 17, 14},
      {17, 17, 17, 17, 17, 10, 4},  {17, 17, 17, 21, 21, 21, 10}, {17, 17, 10, 4, 10, 17, 17},
      {17, 17, 10, 4, 4, 4, 4},     {31, 1, 2, 4, 8, 16, 31}};
  static const uint8_t kLower[26][7] = {
      {0, 0, 14, 1, 15, 17, 15},  {16, 16, 22, 25, 17, 17, 30}, {0, 0, 14, 16, 16, 17, 14},
      {1, 1, 13, 19, 17, 17, 15}, {0, 0, 14, 17, 31, 16, 14},   {6, 9, 8, 28, 8, 8, 8},
      {0, 15, 17, 17, 15, 1, 14}, {16, 16, 22, 25, 17, 17, 17}, {4, 0, 12, 4, 4, 4, 14},
      {2, 0, 6, 2, 2, 18, 12},    {16, 16, 18, 20, 24, 20, 18}, {12, 4, 4, 4, 4, 4, 14},
      {0, 0, 26, 21, 21, 17, 17}, {0, 0, 22, 25, 17, 17, 17},   {0, 0, 14, 17, 17, 17, 14},
      {0, 0, 30, 17, 30, 16, 16}, {0, 0, 13, 19, 15, 1, 1},     {0, 0, 22, 25, 16, 16, 16},
      {0, 0, 14, 16, 14, 1, 30},  {8, 8, 28, 8, 8, 9, 6},       {0, 0, 17, 17, 17, 19, 13},
      {0, 0, 17, 17, 17, 10, 4},  {0, 0, 17, 17, 21, 21, 10},   {0, 0, 17, 10, 4, 10, 17},
      {0, 0, 17, 17, 15, 1, 14},  {0, 0, 31, 2, 4, 8, 31}};
  static const uint8_t kDot[7] = {0, 0, 0, 0, 0, 12, 12};
  static const uint8_t kDash[7] = {0, 0, 0, 31, 0, 0, 0};
  static const uint8_t kOpen[7] = {2, 4, 8, 8, 8, 4, 2};
  static const uint8_t kClose[7] = {8, 4, 2, 2, 2, 4, 8};
  static const uint8_t kSpace[7] = {0, 0, 0, 0, 0, 0, 0};
  // Each range test also bounds the index, so the rows must stay in character order: 'C' picks row
  // 2 of the capitals.
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  if (c >= 'A' && c <= 'Z') return kUpper[c - 'A'];
  if (c >= 'a' && c <= 'z') return kLower[c - 'a'];
  switch (c) {
    case '.': return kDot;
    case '-': return kDash;
    case '(': return kOpen;
    case ')': return kClose;
    // A space has a glyph of its own, so callers can tell it from a character the font lacks.
    case ' ': return kSpace;
    default: return nullptr;
  }
}

// Calls plot(x, y) for every lit pixel of text at (x, y), each font pixel
// drawn as a scale x scale block; letters are 6 * scale apart.
template <class Plot>
void Draw(std::string_view text, int x, int y, int scale, Plot plot) {
  // Walks bytes, not characters: a UTF-8 character of three bytes has no glyph and moves the pen
  // three times.
  for (char c : text) {
    const uint8_t* g = Glyph(c);
    if (g != nullptr) {
      // The mask 16 >> col runs from the left column to the right one. At scale 9, a lit pixel in
      // column 2, row 3 covers x + 18 to x + 26 and y + 27 to y + 35. Nothing is clipped here, so
      // plot must cope with every position it is handed.
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g[row] & (16 >> col))
            for (int dy = 0; dy < scale; ++dy)
              for (int dx = 0; dx < scale; ++dx) plot(x + col * scale + dx, y + row * scale + dy);
    }
    // Five columns plus one blank. This sits outside the null check, so a missing glyph leaves a
    // gap and the text still advances as Width() counts it.
    x += 6 * scale;
  }
}

// Includes the blank column after the last letter: eight letters at scale 9 give 432, of which 423
// can hold ink. Subtract one scale to centre lettering exactly. Bytes are counted, as in Draw(),
// and empty text gives 0.
inline int Width(std::string_view text, int scale) { return static_cast<int>(text.size()) * 6 * scale; }

}  // namespace artfont
