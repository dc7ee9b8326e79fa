// Rendered text lines kept for reuse: for each opened font, the lines already
// measured or drawn, as the width and the glyph pixels (a mask) of the
// line. The cache holds a bounded number of bytes and drops the least
// recently used lines first. Not thread safe: the text code's lock guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::text {

struct LineEntry {
  int width = -1;      // the measured width; -1 until measured
  bool drawn = false;  // the members below are filled
  int maskWidth = 0;   // the rendered picture's size
  int maskHeight = 0;
  // The box of the set pixels, [inkLeft, inkRight) x [inkTop, inkBottom):
  // empty while there are none.
  int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;
  // The glyph pixels as a mask of maskWidth x maskHeight bytes (not 0: set),
  // row by row; none for a line without any.
  std::vector<uint8_t> mask;
};

class LineCache {
 public:
  explicit LineCache(size_t limitBytes) : limit_(limitBytes) {}

  // The entry of a line in a font (a new, empty one the first time), now the
  // most recently used. The reference stays valid until the next Get.
  LineEntry& Get(int font, const std::string& text);
  // Call after filling the entry Get returned: counts its size and drops the
  // least recently used lines (never that one) until the cache fits again.
  void Update();

  size_t Bytes() const { return bytes_; }
  size_t Lines() const { return order_.size(); }
  size_t Limit() const { return limit_; }
  void SetLimit(size_t limitBytes);
  void Clear();

 private:
  struct Node {
    int font;
    std::string text;
    LineEntry entry;
    size_t bytes = 0;
  };
  using Order = std::list<Node>;  // most recently used first
  using Index = std::unordered_map<std::string, Order::iterator>;

  static size_t SizeOf(const Node& n);
  void Evict();

  size_t limit_;
  size_t bytes_ = 0;
  Order order_;
  std::vector<Index> byFont_;  // indexed by font number
};

}  // namespace plat::text
