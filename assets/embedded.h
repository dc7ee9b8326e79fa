// The pictures' PNG files as the build embeds them (tools/embed writes the
// table), ended by an entry whose name is nullptr. For the picture store, and
// for tests that decode the bytes themselves.
#pragma once

#include <cstddef>

namespace assets::detail {

struct Embedded {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};
extern const Embedded kEmbedded[];

}  // namespace assets::detail
