#include "platform/curl_library.h"

#include <mutex>

#include "platform/shared_library.h"

namespace platform {
namespace {

struct Loaded {
  CurlLibrary calls{};
  std::string error;
  bool ok = false;
};

Loaded Load() {
  Loaded loaded;
  void* library = OpenSharedLibrary("libcurl.so.4", "the HTTP library", loaded.error);
  if (!library) return loaded;
  CurlLibrary& c = loaded.calls;
  CURLcode (*globalInit)(long) = nullptr;
  const bool resolved = ResolveCall(library, "curl_global_init", globalInit) &&
                        ResolveCall(library, "curl_easy_init", c.easy_init) &&
                        ResolveCall(library, "curl_easy_cleanup", c.easy_cleanup) &&
                        ResolveCall(library, "curl_easy_setopt", c.easy_setopt) &&
                        ResolveCall(library, "curl_easy_perform", c.easy_perform) &&
                        ResolveCall(library, "curl_easy_getinfo", c.easy_getinfo) &&
                        ResolveCall(library, "curl_easy_strerror", c.easy_strerror) &&
                        ResolveCall(library, "curl_slist_append", c.slist_append) &&
                        ResolveCall(library, "curl_slist_free_all", c.slist_free_all);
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
