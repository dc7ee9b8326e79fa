#include "assets/pictures.h"

#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "assets/embedded.h"
#include "platform/png/png_io.h"

namespace assets {

namespace {

// Controls that show the same picture as another.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"SkyF.Hikei", "MainF.Hikei"},
    {"MainF.World", "World"},
    {"SkyF.World", "World"},
    {"DangF.Hikei7", "DangF.Hikei6"},
};

using ImagePtr = std::shared_ptr<const plat::Image>;

// Every embedded picture by name; each is decoded the first time it is asked
// for, so a start-up pays only for the pictures it shows, or ahead on a
// thread of its own.
struct Entry {
  const detail::Embedded* embedded;
  ImagePtr image;                            // when kept
  std::weak_ptr<const plat::Image> shared;   // the last one decoded
  std::shared_future<ImagePtr> ahead;        // its decoding ahead, until taken
};
using Store = std::map<std::string, Entry, std::less<>>;

Store& Pictures() {
  static Store store = [] {
    Store s;
    for (const detail::Embedded* e = detail::kEmbedded; e->name != nullptr; ++e) s.emplace(e->name, Entry{e, {}, {}, {}});
    return s;
  }();
  return store;
}

// Guards every entry's members (the store itself is made once, whole).
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

ImagePtr Decode(const detail::Embedded& embedded) {
  auto made = std::make_shared<plat::Image>();
  png_io::Pixels p;
  if (png_io::Decode(embedded.bytes, embedded.size, p)) {
    made->width = p.width;
    made->height = p.height;
    made->pixels = std::move(p.data);
  } else {
    std::fprintf(stderr, "picture %s cannot be decoded\n", embedded.name);
  }
  return made;
}

ImagePtr Decoded(Entry& entry, Keep keep) {
  std::unique_lock<std::mutex> lock(StoreMutex());
  ImagePtr image = entry.image ? entry.image : entry.shared.lock();
  if (!image) {
    // Decoded outside the lock, so other pictures can be had meanwhile.
    const std::shared_future<ImagePtr> ahead = entry.ahead;
    lock.unlock();
    ImagePtr made = ahead.valid() ? ahead.get() : Decode(*entry.embedded);
    lock.lock();
    entry.ahead = {};
    image = entry.image ? entry.image : entry.shared.lock();  // another caller's, if it was first
    if (!image) image = std::move(made);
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

void DecodeAhead(std::initializer_list<std::string_view> names) {
  // The thread holds only the embedded bytes (never destroyed) and its
  // promises, so it may outlive the store when the program ends early.
  std::vector<std::pair<const detail::Embedded*, std::promise<ImagePtr>>> work;
  {
    std::lock_guard<std::mutex> lock(StoreMutex());
    for (std::string_view name : names) {
      Entry* e = Find(name);
      if (e == nullptr || e->image || !e->shared.expired() || e->ahead.valid()) continue;
      std::promise<ImagePtr> promise;
      e->ahead = promise.get_future().share();
      work.emplace_back(e->embedded, std::move(promise));
    }
  }
  if (work.empty()) return;
  auto decodeAll = [](std::vector<std::pair<const detail::Embedded*, std::promise<ImagePtr>>>& list) {
    for (auto& [embedded, promise] : list) promise.set_value(Decode(*embedded));
  };
  try {
    std::thread([decodeAll, list = std::move(work)]() mutable { decodeAll(list); }).detach();
  } catch (const std::system_error&) {
    decodeAll(work);  // no thread to spare: decoded here and now
  }
}

std::vector<std::string_view> PictureNames() {
  std::vector<std::string_view> names;
  for (const auto& [name, entry] : Pictures()) names.push_back(name);
  return names;
}

}  // namespace assets
