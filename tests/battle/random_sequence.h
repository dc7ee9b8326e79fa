// A random source for tests: plays back fixed numbers in [0, 1) and counts
// the draws; running out of numbers fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "state/level_table.h"

namespace game::testing {

class RandomSequence {
 public:
  explicit RandomSequence(std::vector<double> numbers) : numbers_(std::move(numbers)) {}

  RandomSource Source() {
    return [this] {
      if (next_ >= numbers_.size()) {
        ADD_FAILURE() << "more random numbers drawn than the " << numbers_.size() << " given";
        return 0.0;
      }
      return numbers_[next_++];
    };
  }
  std::size_t Drawn() const { return next_; }

 private:
  std::vector<double> numbers_;
  std::size_t next_ = 0;
};

}  // namespace game::testing
