/*
 * Converts maps between a readable text of digit rows and a binary file with a 4-byte header and
 * one ASCII digit per cell. Both readers fill a MapGrid whose cells run row after row without
 * separators, so a cell's number is row * width + column. They report trouble by returning false
 * with a message, and the grid may then be partly filled and must not be used.
 */
#include "map_grid.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace maps {

bool ParseSource(const std::string& text, MapGrid& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int line_no = 0;
  bool have_size = false;
  out = MapGrid{};
  int rows = 0;
  while (std::getline(in, line)) {
    ++line_no;
    // Accepts files with CRLF line ends; the leftover CR would otherwise count as a cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped anywhere, even between rows, but still counted in line_no so that messages match the
    // file.
    if (!line.empty() && line[0] == '#') continue;
    if (!have_size) {
      if (line.empty()) continue;
      std::istringstream s(line);
      std::string word;
      int w = 0, h = 0;
      // The limit of 65535 comes from the binary header, which has 16 bits for the count.
      if (!(s >> word >> w >> h) || word != "size" || w <= 0 || h <= 0 || w * h > 65535) {
        error = "line " + std::to_string(line_no) + ": expected \"size W H\" (W*H at most 65535)";
        return false;
      }
      out.width = w;
      out.height = h;
      have_size = true;
      continue;
    }
    // Once all rows are in, only blank lines and # lines may follow. A blank line between rows
    // fails the width test below.
    if (rows == out.height) {
      if (line.empty()) continue;
      error = "line " + std::to_string(line_no) + ": more than " + std::to_string(out.height) + " rows";
      return false;
    }
    if (static_cast<int>(line.size()) != out.width) {
      // Lines are counted from 1 here, rows from 0.
      error = "line " + std::to_string(line_no) + ": row " + std::to_string(rows) + " has " +
              std::to_string(line.size()) + " characters, expected " + std::to_string(out.width);
      return false;
    }
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] < '0' || line[i] > '9') {
        error = "line " + std::to_string(line_no) + ": column " + std::to_string(i) + " is not a digit";
        return false;
      }
    }
    out.cells += line;
    ++rows;
  }
  if (!have_size) {
    error = "no \"size W H\" line";
    return false;
  }
  if (rows != out.height) {
    error = "only " + std::to_string(rows) + " rows, expected " + std::to_string(out.height);
    return false;
  }
  return true;
}

// Header fields are written low byte first. A grid of 1600 cells starts with 8, 0, 64, 6, since 6
// * 256 + 64 = 1600, and takes 1604 bytes. Only the low 16 bits of the count are kept, so the grid
// must not exceed 65535 cells.
std::vector<uint8_t> EncodeMapFile(const MapGrid& grid) {
  std::vector<uint8_t> bytes;
  const size_t n = grid.cells.size();
  bytes.reserve(n + 4);
  bytes.push_back(8);
  bytes.push_back(0);
  bytes.push_back(static_cast<uint8_t>(n & 0xFF));
  bytes.push_back(static_cast<uint8_t>((n >> 8) & 0xFF));
  bytes.insert(bytes.end(), grid.cells.begin(), grid.cells.end());
  return bytes;
}

// The caller supplies width and height, because the file holds only their product.
bool DecodeMapFile(const std::vector<uint8_t>& bytes, int width, int height, MapGrid& out,
                   std::string& error) {
  if (bytes.size() < 4) {
    error = "shorter than its 4-byte header";
    return false;
  }
  const int tag = bytes[0] | (bytes[1] << 8);
  const size_t count = static_cast<size_t>(bytes[2] | (bytes[3] << 8));
  if (tag != 8) {
    error = "tag " + std::to_string(tag) + ", expected 8";
    return false;
  }
  const size_t want = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Count and true length must both fit, so a cut-off file and one with extra bytes are both
  // refused.
  if (count != want || bytes.size() != want + 4) {
    error = "holds " + std::to_string(count) + " digits in " + std::to_string(bytes.size()) +
            " bytes, expected " + std::to_string(want) + " digits";
    return false;
  }
  out.width = width;
  out.height = height;
  out.cells.assign(bytes.begin() + 4, bytes.end());
  for (char c : out.cells) {
    if (c < '0' || c > '9') {
      error = "holds a byte that is not a digit";
      return false;
    }
  }
  return true;
}

// Binary mode keeps the bytes as they are. An empty file succeeds with empty text; one that cannot
// be opened leaves out untouched.
bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Truncates on opening, so a longer old file leaves no tail behind.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace maps
