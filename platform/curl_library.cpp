/*
 * Fills a table of libcurl functions at run time and initialises the library, once for the whole
 * process. The outcome is kept in a static, so a failed load is remembered and later calls report
 * it without another try.
 */
#include "platform/curl_library.h"

#include <mutex>

#include "platform/shared_library.h"

namespace platform {
namespace {

LibraryCalls<CurlLibrary> Load() {
  CURLcode (*globalInit)(long) = nullptr;
  LibraryCalls<CurlLibrary> loaded = OpenLibraryCalls<CurlLibrary>(
      "libcurl.so.4", "the HTTP library", [&globalInit](void* library, CurlLibrary& c) {
        // globalInit stays outside the table because only Load calls it. The chain stops at the
        // first function that isn't found.
        return ResolveCall(library, "curl_global_init", globalInit) &&
               ResolveCall(library, "curl_easy_init", c.easy_init) &&
               ResolveCall(library, "curl_easy_cleanup", c.easy_cleanup) &&
               ResolveCall(library, "curl_easy_setopt", c.easy_setopt) &&
               ResolveCall(library, "curl_easy_perform", c.easy_perform) &&
               ResolveCall(library, "curl_easy_getinfo", c.easy_getinfo) &&
               ResolveCall(library, "curl_easy_strerror", c.easy_strerror) &&
               ResolveCall(library, "curl_slist_append", c.slist_append) &&
               ResolveCall(library, "curl_slist_free_all", c.slist_free_all);
      });
  // Global initialisation must come before the first easy_init, so its failure counts as a failed
  // load.
  if (loaded.ok && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    loaded.ok = false;
    loaded.error = "the HTTP library could not start";
  }
  return loaded;
}

}  // namespace

const CurlLibrary* OpenCurl(std::string& error) {
  static std::once_flag once;
  static LibraryCalls<CurlLibrary> loaded;
  std::call_once(once, [] { loaded = Load(); });
  return loaded.Found(error);
}

}  // namespace platform
