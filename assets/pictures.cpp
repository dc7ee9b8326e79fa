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
  std::shared_ptr<const plat::Image> image;  // when kept
  std::weak_ptr<const plat::Image> shared;   // the last one decoded
};
using Store = std::map<std::string, Entry, std::less<>>;

Store& Pictures() {
  static Store store = [] {
    Store s;
    for (const detail::Embedded* e = detail::kEmbedded; e->name != nullptr; ++e) s.emplace(e->name, Entry{e, {}, {}});
    return s;
  }();
  return store;
}

std::shared_ptr<const plat::Image> Decoded(Entry& entry, Keep keep) {
  std::shared_ptr<const plat::Image> image = entry.image ? entry.image : entry.shared.lock();
  if (!image) {
    auto made = std::make_shared<plat::Image>();
    png_io::Pixels p;
    if (png_io::Decode(entry.embedded->bytes, entry.embedded->size, p)) {
      made->width = p.width;
      made->height = p.height;
      made->pixels = std::move(p.data);
    } else {
      std::fprintf(stderr, "picture %s cannot be decoded\n", entry.embedded->name);
    }
    image = std::move(made);
    entry.shared = image;
  }
  if (keep == Keep::Always) entry.image = image;
  return image;
}

Entry* Find(std::string_view name) {
  for (auto [alias, target] : kAliases)
    if (name == alias) name = target;
  Store& s = Pictures();
  auto it = s.find(name);
  return it == s.end() ? nullptr : &it->second;
}

}  // namespace

const plat::Image& Picture(std::string_view name) {
  static const plat::Image kEmpty;
  Entry* e = Find(name);
  return e ? *Decoded(*e, Keep::Always) : kEmpty;
}

std::shared_ptr<const plat::Image> SharedPicture(std::string_view name, Keep keep) {
  Entry* e = Find(name);
  return e ? Decoded(*e, keep) : std::make_shared<const plat::Image>();
}

std::vector<std::string_view> PictureNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, entry] : Pictures()) names.push_back(name);
  return names;
}

}  // namespace assets
