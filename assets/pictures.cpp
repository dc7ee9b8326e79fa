#include "assets/pictures.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/png/png_io.h"

namespace assets::detail {
struct Embedded {
  const char* name;
  const unsigned char* bytes;
  std::size_t size;
};
extern const Embedded kEmbedded[];
}  // namespace assets::detail

namespace assets {

namespace {

// Controls that show the same picture as another.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"SkyF.Hikei", "MainF.Hikei"},
    {"MainF.World", "World"},
    {"SkyF.World", "World"},
    {"DangF.Hikei7", "DangF.Hikei6"},
};

// Every embedded picture by name; each is decoded the first time it is asked
// for, so a start-up pays only for the pictures it shows.
struct Entry {
  const detail::Embedded* embedded;
  bool decoded = false;
  plat::Image image;
};
using Store = std::map<std::string, Entry, std::less<>>;

Store& Pictures() {
  static Store store = [] {
    Store s;
    for (const detail::Embedded* e = detail::kEmbedded; e->name != nullptr; ++e) s.emplace(e->name, Entry{e, false, {}});
    return s;
  }();
  return store;
}

const plat::Image& Decoded(Entry& entry) {
  if (entry.decoded) return entry.image;
  entry.decoded = true;
  png_io::Pixels p;
  if (!png_io::Decode(entry.embedded->bytes, entry.embedded->size, p)) {
    std::fprintf(stderr, "picture %s cannot be decoded\n", entry.embedded->name);
    return entry.image;
  }
  entry.image.width = p.width;
  entry.image.height = p.height;
  entry.image.pixels = std::move(p.data);
  return entry.image;
}

}  // namespace

const plat::Image& Picture(std::string_view name) {
  static const plat::Image kEmpty;
  for (auto [alias, target] : kAliases)
    if (name == alias) name = target;
  Store& s = Pictures();
  auto it = s.find(name);
  return it == s.end() ? kEmpty : Decoded(it->second);
}

std::vector<std::string_view> PictureNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, entry] : Pictures()) names.push_back(name);
  return names;
}

}  // namespace assets
