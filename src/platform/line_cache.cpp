#include "platform/line_cache.h"

namespace plat::text {

size_t LineCache::SizeOf(const Node& n) {
  // The node, its list and index links, the text held twice and the mask.
  return sizeof(Node) + 64 + 2 * n.text.capacity() + n.entry.mask.capacity();
}

LineEntry& LineCache::Get(int font, const std::string& text) {
  if (font < 0) font = 0;
  if (static_cast<size_t>(font) >= byFont_.size()) byFont_.resize(static_cast<size_t>(font) + 1);
  Index& index = byFont_[static_cast<size_t>(font)];
  if (auto it = index.find(text); it != index.end()) {
    order_.splice(order_.begin(), order_, it->second);
    return it->second->entry;
  }
  order_.push_front(Node{font, text, LineEntry{}, 0});
  index.emplace(text, order_.begin());
  order_.front().bytes = SizeOf(order_.front());
  bytes_ += order_.front().bytes;
  Evict();
  return order_.front().entry;
}

void LineCache::Update() {
  if (order_.empty()) return;
  Node& n = order_.front();
  bytes_ -= n.bytes;
  n.bytes = SizeOf(n);
  bytes_ += n.bytes;
  Evict();
}

void LineCache::SetLimit(size_t limitBytes) {
  limit_ = limitBytes;
  Evict();
}

void LineCache::Clear() {
  order_.clear();
  byFont_.clear();
  bytes_ = 0;
}

void LineCache::Evict() {
  // The front line is in use; a line bigger than the whole cache stays
  // alone until the next one comes.
  while (bytes_ > limit_ && order_.size() > 1) {
    Node& old = order_.back();
    byFont_[static_cast<size_t>(old.font)].erase(old.text);
    bytes_ -= old.bytes;
    order_.pop_back();
  }
}

}  // namespace plat::text
