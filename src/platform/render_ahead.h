// Music rendered several device buffers at a time and handed out one buffer
// per call of the sound device.
//
// Waking a thread and bringing the synthesiser's voices back into the caches
// cost about as much as rendering a buffer, so the mixer's thread renders a
// few buffers in one go while a piece plays and hands them out over the next
// calls. The synthesiser sees the same calls with the same lengths in the
// same order as when each buffer is rendered on its own call, so the samples
// are the same; they are only made earlier. What the piece's state says
// after a buffer (whether it has played to its end) is kept with that buffer
// and told when the buffer is handed out, not when it is rendered, so the
// game hears of the end at the same buffer as before. Whoever changes the
// piece drops what is waiting (Clear), so a new piece starts at the next
// call as before.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace plat {

class RenderAhead {
 public:
  // `depth` buffers at most are rendered in one go (at least 1).
  explicit RenderAhead(int depth) : depth_(std::max(depth, 1)) {}

  // Buffers rendered and not yet handed out.
  int Waiting() const { return count_ - next_; }

  // Drops what is waiting and forgets the end (the piece changed).
  void Clear() {
    count_ = next_ = 0;
    endedAtLast_ = false;
  }

  // Whether the piece had played to its end when the last buffer handed out
  // was rendered (false when none was since the last Clear).
  bool EndedAtLastBuffer() const { return endedAtLast_; }

  // Hands out the next buffer of `bytes` bytes into `out`. When none is
  // waiting, renders `depth` buffers first if `ahead`, else one.
  // `render(dst, bytes)` renders one buffer into dst and returns whether the
  // piece has played to its end after it. A buffer of another length than
  // those waiting drops them first.
  template <class Render>
  void Next(uint8_t* out, int bytes, bool ahead, Render&& render) {
    if (bytes <= 0) return;
    if (bytes != bytes_) count_ = next_ = 0;
    if (next_ >= count_) {
      const int n = ahead ? depth_ : 1;
      bytes_ = bytes;
      data_.resize(static_cast<size_t>(bytes) * static_cast<size_t>(depth_));
      ended_.resize(static_cast<size_t>(depth_));
      for (int i = 0; i < n; ++i) ended_[i] = render(data_.data() + static_cast<size_t>(i) * bytes, bytes);
      count_ = n;
      next_ = 0;
    }
    std::memcpy(out, data_.data() + static_cast<size_t>(next_) * bytes, static_cast<size_t>(bytes));
    endedAtLast_ = ended_[next_];
    ++next_;
  }

 private:
  int depth_;
  int bytes_ = 0;
  int count_ = 0;  // buffers rendered in the last go
  int next_ = 0;   // the next of them to hand out
  bool endedAtLast_ = false;
  std::vector<uint8_t> data_;
  std::vector<bool> ended_;
};

}  // namespace plat
