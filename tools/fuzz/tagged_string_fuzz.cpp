// Fuzz target for the tagged string reader: any bytes decode to a defined
// text without reading past them, and a decoded text that is written again
// reads back unchanged from its second writing on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  size_t used = 0;
  const std::string text = plat::files::DecodeTaggedString(data, size, &used);
  if (used > size) std::abort();
  plat::files::Bytes once;
  if (!plat::files::EncodeTaggedString(text, once)) return 0;
  if (plat::files::GetI16(once.data()) != plat::files::kTextTag) std::abort();
  const std::string again = plat::files::DecodeTaggedString(once.data(), once.size(), &used);
  if (used != once.size()) std::abort();
  plat::files::Bytes twice;
  if (!plat::files::EncodeTaggedString(again, twice)) std::abort();
  if (plat::files::DecodeTaggedString(twice.data(), twice.size()) != again) std::abort();
  return 0;
}
