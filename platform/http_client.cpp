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

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char given) {
           return std::tolower(static_cast<unsigned char>(given)) == wanted;
         });
}

}  // namespace

bool IsHttpUrl(const std::string& url) {
  return StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
}

HttpClient& CurrentHttpClient() {
  HttpClient* client = Override().load();
  return client ? *client : BuiltInHttpClient();
}

void SetHttpClient(HttpClient* client) {
  Override().store(client);
}

}  // namespace platform
