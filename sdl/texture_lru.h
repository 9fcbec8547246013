// Textures kept by key for the painter's caches while the frames show them: a
// texture goes at the end of a painted frame that did not use it (the painter
// marks every shown text and sprite each frame, drawn again or not), and the
// least recently used go when the cache outgrows its count or byte budget.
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

  TextureLru(std::size_t maxEntries, std::size_t maxBytes)
      : maxEntries_(maxEntries), maxBytes_(maxBytes) {}
  ~TextureLru();
  TextureLru(const TextureLru&) = delete;
  TextureLru& operator=(const TextureLru&) = delete;

  // The texture of `key`, now the most recently used and used in this frame;
  // null texture when there is none.
  Texture Find(const std::string& key);
  // Takes `texture` in as the most recently used; the newest texture stays even
  // when it alone is over the budget: it is drawn now.
  void Add(std::string key, Texture texture);
  // Ends a painted frame: the textures it did not use go.
  void EndFrame();

 private:
  struct Entry {
    std::string key;
    Texture texture;
    std::size_t bytes = 0;
    std::uint64_t usedIn = 0;  // frame number
  };
  using Entries = std::list<Entry>;
  void Evict();
  Entries::iterator Remove(Entries::iterator entry);

  std::size_t maxEntries_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::uint64_t frame_ = 0;
  Entries entries_;  // most recently used first
  std::unordered_map<std::string, Entries::iterator> index_;
};

}  // namespace sdl
