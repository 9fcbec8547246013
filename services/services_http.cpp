#include "services/services_http.h"

#include <memory>

#include "platform/curl_library.h"

namespace services {
namespace {

struct Transfer {
  std::string body;
  std::size_t maxBodyBytes;
  std::stop_token stop;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.maxBodyBytes) return 0;  // ends the transfer
  transfer.body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

using Headers = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

Headers HeadersFor(const platform::CurlLibrary& api, const ServicesHttpRequest& request) {
  curl_slist* list = api.slist_append(nullptr, "Accept: application/json");
  if (!request.body.empty()) list = api.slist_append(list, "Content-Type: application/json");
  if (!request.token.empty()) {
    list = api.slist_append(list, ("Authorization: Bearer " + request.token).c_str());
  }
  return Headers(list, api.slist_free_all);
}

}  // namespace

ServicesHttpResponse SendServicesRequest(const ServicesHttpRequest& request,
                                         const ServicesHttpLimits& limits, std::stop_token stop) {
  std::string loadError;
  const platform::CurlLibrary* api = platform::OpenCurl(loadError);
  if (!api) return {};
  std::unique_ptr<CURL, void (*)(CURL*)> curl(api->easy_init(), api->easy_cleanup);
  if (!curl) return {};
  Transfer transfer{{}, limits.maxBodyBytes, std::move(stop)};
  const Headers headers = HeadersFor(*api, request);
  CURL* c = curl.get();
  api->easy_setopt(c, CURLOPT_URL, request.url.c_str());
  api->easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  api->easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (!request.body.empty()) {
    api->easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
    api->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  api->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  api->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect would carry the token away
  api->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  api->easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  api->easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  api->easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  api->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  api->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api->easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  api->easy_setopt(c, CURLOPT_USERAGENT, "kovra");
  const CURLcode code = api->easy_perform(c);
  ServicesHttpResponse response;
  if (code != CURLE_OK) {
    response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    return response;
  }
  api->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  response.body = std::move(transfer.body);
  return response;
}

}  // namespace services
