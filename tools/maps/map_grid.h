// A map as the game stores it: W*H digits, row-major, cell = row * W + column.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace maps {

struct MapGrid {
  int width = 0;
  int height = 0;
  std::string cells;  // W*H ASCII digits

  int At(int cell) const { return cells[static_cast<size_t>(cell)] - '0'; }
  void Set(int cell, int digit) { cells[static_cast<size_t>(cell)] = static_cast<char>('0' + digit); }
  int Size() const { return width * height; }
};

// Reads a readable map source: '#' lines are comments, the first other line
// is "size W H", then exactly H rows of exactly W digits. Returns false with a
// message naming the line on any fault.
bool ParseSource(const std::string& text, MapGrid& out, std::string& error);

// The map file: one tagged string, tag 8 and the byte count as 16-bit
// little-endian words, then the digits.
std::vector<uint8_t> EncodeMapFile(const MapGrid& grid);
// Reads a map file back for a map of the given size; the count must be W*H.
bool DecodeMapFile(const std::vector<uint8_t>& bytes, int width, int height, MapGrid& out,
                   std::string& error);

bool ReadWholeFile(const std::string& path, std::string& out);
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace maps
