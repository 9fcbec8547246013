// A build without libcurl: every request fails until the back end puts in its client.
#include "platform/built_in_http_client.h"

namespace platform {
namespace {

class NoHttpClient final : public HttpClient {
 public:
  HttpResponse Get(const std::string&, const HttpLimits&, StopToken) override {
    return {0, "", "this build has no HTTP client"};
  }
};

}  // namespace

HttpClient& BuiltInHttpClient() {
  static NoHttpClient client;
  return client;
}

}  // namespace platform
