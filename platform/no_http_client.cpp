// A build without libcurl: every request fails until the back end puts in its client.
#include "platform/built_in_http_client.h"

namespace platform {
namespace {

class NoHttpClient final : public HttpClient {
 public:
  void Send(const HttpRequest&, const HttpLimits&, StopToken, HttpDone done) override {
    HttpResponse response;
    response.error = "this build has no HTTP client";
    done(std::move(response));
  }
};

}  // namespace

HttpClient& BuiltInHttpClient() {
  static NoHttpClient client;
  return client;
}

}  // namespace platform
