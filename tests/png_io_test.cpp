/*
 * Checks that pixels encoded to PNG in memory decode to the same size and values, and that bad
 * input is refused.
 */
#include "platform/png/png_io.h"

#include <gtest/gtest.h>

TEST(PngIo, RoundTripKeepsEveryPixel) {
  png_io::Pixels in;
  in.width = 3;
  in.height = 2;
  // Pure red, green and blue would expose swapped channels.
  in.data = {0x000000, 0xFFFFFF, 0x123456, 0xFF0000, 0x00FF00, 0x0000FF};
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(png_io::Encode(in, bytes));
  png_io::Pixels out;
  ASSERT_TRUE(png_io::Decode(bytes.data(), bytes.size(), out));
  EXPECT_EQ(out.width, 3);
  EXPECT_EQ(out.height, 2);
  EXPECT_EQ(out.data, in.data);
}

TEST(PngIo, GarbageAndTruncatedInputAreRefused) {
  const uint8_t garbage[] = {1, 2, 3, 4, 5};
  png_io::Pixels out;
  EXPECT_FALSE(png_io::Decode(garbage, sizeof garbage, out));
  png_io::Pixels in{2, 2, {1, 2, 3, 4}};
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(png_io::Encode(in, bytes));
  // Half of a valid stream must fail as a whole, leaving no partial pixels in the output.
  EXPECT_FALSE(png_io::Decode(bytes.data(), bytes.size() / 2, out));
  EXPECT_TRUE(out.data.empty());
}
