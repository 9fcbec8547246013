/*
 * Owns textures in a list ordered by last use, with an index from key to list node; both change
 * together, and the byte total follows them.
 */
#include "sdl/texture_lru.h"

namespace sdl {

TextureLru::~TextureLru() {
  for (Entry& e : entries_) SDL_DestroyTexture(e.texture.texture);
}

TextureLru::Texture TextureLru::Find(const std::string& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return {};
  // Splicing moves the node without invalidating the iterator held in the index.
  entries_.splice(entries_.begin(), entries_, it->second);
  it->second->usedIn = frame_;
  return it->second->texture;
}

// The key must not be present yet, so call this after Find has missed.
void TextureLru::Add(std::string key, Texture texture) {
  // Counts four bytes a pixel: 100 x 50 is 20000 bytes.
  const std::size_t bytes = static_cast<std::size_t>(texture.width) * texture.height * 4;
  entries_.push_front({std::move(key), texture, bytes, frame_});
  index_[entries_.front().key] = entries_.begin();
  bytes_ += bytes;
  Evict();
}

void TextureLru::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    it = it->usedIn != frame_ ? Remove(it) : std::next(it);
  }
  ++frame_;
}

void TextureLru::Evict() {
  while (entries_.size() > 1 && (entries_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    Remove(std::prev(entries_.end()));
  }
}

TextureLru::Entries::iterator TextureLru::Remove(Entries::iterator entry) {
  SDL_DestroyTexture(entry->texture.texture);
  bytes_ -= entry->bytes;
  // The key lives in the list node, so the index entry goes first.
  index_.erase(entry->key);
  return entries_.erase(entry);
}

}  // namespace sdl
