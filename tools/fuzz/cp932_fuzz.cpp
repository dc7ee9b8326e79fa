// Fuzz target for the code page 932 codec: any bytes decode to well-formed
// UTF-8, any text encodes, and a text that went through the codec once comes
// back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "utf8_check.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = plat::files::Cp932ToUtf8(data, size);
  if (!WellFormedUtf8(text)) std::abort();
  const std::string asUtf8(reinterpret_cast<const char*>(data), size);
  const plat::files::Bytes encoded = plat::files::Utf8ToCp932(asUtf8);
  const std::string once = plat::files::Cp932ToUtf8(encoded);
  if (!WellFormedUtf8(once)) std::abort();
  if (plat::files::Cp932ToUtf8(plat::files::Utf8ToCp932(once)) != once) std::abort();
  return 0;
}
