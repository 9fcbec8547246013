/*
 * Chooses the HTTP client that requests go through, and checks or encodes pieces of URLs. The
 * choice is one atomic pointer, so one thread may set it while a worker reads it; the pointer does
 * not own the client. The URL helpers work byte by byte and keep no state.
 */
#include "platform/http_client.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "platform/built_in_http_client.h"

namespace platform {
namespace {

std::atomic<HttpClient*>& Override() {
  static std::atomic<HttpClient*> client{nullptr};
  return client;
}

// `prefix` must be in lower case, since only the bytes of `text` are lowered. The size check comes
// first because std::equal reads as many bytes of `text` as `prefix` has.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char given) {
           return std::tolower(static_cast<unsigned char>(given)) == wanted;
         });
}

// The bytes a URL carries as they are (ASCII only, whatever the locale).
bool IsUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

bool IsHttpUrl(const std::string& url) {
  return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
}

std::optional<std::string> UrlPathSegment(std::string_view text) {
  if (text.empty() || text == "." || text == "..") return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string segment;
  for (const char c : text) {
    // As an unsigned char, a byte above 0x7F still shifts to an index from 0 to 15: 0xC3 becomes
    // "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if (IsUnreserved(c)) {
      segment += c;
    } else {
      segment += '%';
      segment += kHex[byte >> 4];
      segment += kHex[byte & 0xF];
    }
  }
  return segment;
}

HttpClient& CurrentHttpClient() {
  HttpClient* client = Override().load();
  return client ? *client : BuiltInHttpClient();
}

void SetHttpClient(HttpClient* client) {
  Override().store(client);
}

}  // namespace platform
