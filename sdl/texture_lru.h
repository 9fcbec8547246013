// Textures kept by key for the painter's caches: the least recently used go when
// the cache outgrows its count or byte budget, and a texture added as passing
// goes at the end of the first painted frame that does not use it, so that what
// only an animation or one screen needed does not stay behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include <SDL.h>

namespace sdl {

class TextureLru {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };
  // What Find gives back: the texture, and whether it was added in this frame.
  struct Found {
    Texture texture;
    bool addedThisFrame = false;
  };

  TextureLru(std::size_t maxEntries, std::size_t maxBytes)
      : maxEntries_(maxEntries), maxBytes_(maxBytes) {}
  ~TextureLru();
  TextureLru(const TextureLru&) = delete;
  TextureLru& operator=(const TextureLru&) = delete;

  // The texture of `key`, now the most recently used and used in this frame;
  // `keep` makes a passing texture stay. Null texture when there is none.
  Found Find(const std::string& key, bool keep = false);
  // Takes `texture` in as the most recently used; the newest texture stays even
  // when it alone is over the budget: it is drawn now.
  void Add(std::string key, Texture texture, bool passing);
  // Ends a painted frame: the passing textures it did not use go.
  void EndFrame();

 private:
  struct Entry {
    std::string key;
    Texture texture;
    std::size_t bytes = 0;
    bool passing = false;
    std::uint64_t addedIn = 0;  // frame numbers
    std::uint64_t usedIn = 0;
  };
  using Entries = std::list<Entry>;
  void Evict();
  Entries::iterator Remove(Entries::iterator entry);

  std::size_t maxEntries_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 1;
  Entries entries_;  // most recently used first
  std::unordered_map<std::string, Entries::iterator> index_;
};

}  // namespace sdl
