/*
 * Converts between PNG data and 0x00RRGGBB pixels with libpng's simplified API. The file functions
 * are thin layers over the memory ones: ReadFile loads the whole file and passes it to Decode, and
 * WriteFile saves what Encode produced.
 */
#include "platform/png/png_io.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace png_io {

bool Decode(const uint8_t* bytes, size_t size, Pixels& out) {
  // Cleared first and filled only after success, so each early return leaves it empty.
  out = Pixels{};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) return false;
  image.format = PNG_FORMAT_BGRA;  // little-endian uint32 0xAARRGGBB
  std::vector<uint32_t> data(static_cast<size_t>(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  // Alpha is dropped, not blended: a fully transparent pixel keeps its stored colour.
  for (auto& p : data) p &= 0x00FFFFFFu;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.data = std::move(data);
  return true;
}

bool ReadFile(const std::string& path, Pixels& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    out = Pixels{};
    return false;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return Decode(bytes.data(), bytes.size(), out);
}

bool Encode(const Pixels& in, std::vector<uint8_t>& out) {
  out.clear();
  if (in.width <= 0 || in.height <= 0 ||
      in.data.size() != static_cast<size_t>(in.width) * in.height)
    return false;
  std::vector<uint8_t> rgb(in.data.size() * 3);
  for (size_t i = 0; i < in.data.size(); ++i) {
    // Red goes first: 0x00123456 becomes the bytes 12 34 56.
    rgb[i * 3 + 0] = static_cast<uint8_t>(in.data[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(in.data[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(in.data[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(in.width);
  image.height = static_cast<png_uint_32>(in.height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no buffer given, this call only reports the size needed; the second call does the
  // writing.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return false;
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
    out.clear();
    return false;
  }
  out.resize(size);
  return true;
}

bool WriteFile(const std::string& path, const Pixels& in) {
  std::vector<uint8_t> bytes;
  // Encoding comes before opening, so pictures that cannot be encoded leave an existing file
  // untouched.
  if (!Encode(in, bytes)) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that it runs even after a short write; it also reports errors in
  // flushing buffered bytes.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

}  // namespace png_io
