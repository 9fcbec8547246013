#include "platform/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {
namespace {

struct Loaded {
  CurlLibrary calls{};
  std::string error;
  bool ok = false;
};

template <class Fn>
bool Resolve(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

Loaded Load() {
  Loaded loaded;
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    loaded.error = std::string("the HTTP library cannot be loaded: ") + dlerror();
    return loaded;
  }
  CurlLibrary& c = loaded.calls;
  CURLcode (*globalInit)(long) = nullptr;
  const bool resolved = Resolve(library, "curl_global_init", globalInit) &&
                        Resolve(library, "curl_easy_init", c.easy_init) &&
                        Resolve(library, "curl_easy_cleanup", c.easy_cleanup) &&
                        Resolve(library, "curl_easy_setopt", c.easy_setopt) &&
                        Resolve(library, "curl_easy_perform", c.easy_perform) &&
                        Resolve(library, "curl_easy_getinfo", c.easy_getinfo) &&
                        Resolve(library, "curl_easy_strerror", c.easy_strerror) &&
                        Resolve(library, "curl_slist_append", c.slist_append) &&
                        Resolve(library, "curl_slist_free_all", c.slist_free_all);
  if (!resolved) {
    loaded.error = "the HTTP library lacks a call the game makes";
  } else if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.error = "the HTTP library could not start";
  } else {
    loaded.ok = true;
  }
  // Kept loaded for the rest of the run: its handles may still be in use.
  return loaded;
}

}  // namespace

const CurlLibrary* OpenCurl(std::string& error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = Load(); });
  if (!loaded.ok) error = loaded.error;
  return loaded.ok ? &loaded.calls : nullptr;
}

}  // namespace platform
