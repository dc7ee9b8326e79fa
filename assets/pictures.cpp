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

using Store = std::map<std::string, plat::Image, std::less<>>;

// Decodes every embedded picture on first use.
const Store& Pictures() {
  static const Store store = [] {
    Store s;
    for (const detail::Embedded* e = detail::kEmbedded; e->name != nullptr; ++e) {
      png_io::Pixels p;
      if (!png_io::Decode(e->bytes, e->size, p)) {
        std::fprintf(stderr, "picture %s cannot be decoded\n", e->name);
        continue;
      }
      plat::Image img;
      img.width = p.width;
      img.height = p.height;
      img.pixels = std::move(p.data);
      s.emplace(e->name, std::move(img));
    }
    return s;
  }();
  return store;
}

}  // namespace

const plat::Image& Picture(std::string_view name) {
  static const plat::Image kEmpty;
  for (auto [alias, target] : kAliases)
    if (name == alias) name = target;
  const Store& s = Pictures();
  auto it = s.find(name);
  return it == s.end() ? kEmpty : it->second;
}

std::vector<std::string_view> PictureNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, img] : Pictures()) names.push_back(name);
  return names;
}

}  // namespace assets
