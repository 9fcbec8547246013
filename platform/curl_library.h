// libcurl, opened on the first HTTP request instead of at start: the library and
// what it pulls in (TLS, name lookup, directory and ticket services) take longer
// to load than the rest of a start, and most runs make no request.
#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// The libcurl calls the game makes.
struct CurlLibrary {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

// The library, loaded and initialised on the first call (safe from any thread);
// nullptr when it cannot be loaded, with the reason in `error`.
const CurlLibrary* OpenCurl(std::string& error);

}  // namespace platform
