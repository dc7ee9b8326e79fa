// Reading and writing PNG pictures as 32-bit pixels (0x00RRGGBB, alpha ignored).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png_io {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> data;  // row-major, 0x00RRGGBB
};

// Decodes a PNG held in memory. Returns false (and leaves out empty) on any error.
bool Decode(const uint8_t* bytes, size_t size, Pixels& out);
bool ReadFile(const std::string& path, Pixels& out);

// Encodes as 24-bit RGB. Returns false on any error.
bool Encode(const Pixels& in, std::vector<uint8_t>& out);
bool WriteFile(const std::string& path, const Pixels& in);

}  // namespace png_io
