// The desktop's HTTP client: libcurl, opened on the first request, on the calling thread.
#include <memory>

#include "platform/built_in_http_client.h"
#include "platform/curl_library.h"

namespace platform {
namespace {

// State that the libcurl callbacks reach through their user pointer. Perform keeps it on its
// stack, so it outlives the transfer.
struct Transfer {
  std::string body;
  std::size_t maxBodyBytes = 0;
  bool tooLong = false;
  StopToken stop;
};

// Adds a piece only if the whole of it fits. With a limit of 100 and 90 bytes held, 10 more are
// taken, while 20 more set tooLong and end the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
    transfer.tooLong = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// A nonzero result makes libcurl abort, which is how a stop request ends a running transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

using Headers = std::unique_ptr<curl_slist, void (*)(curl_slist*)>;

// The returned list must live until the transfer is over, because libcurl keeps the pointer and
// doesn't copy the list.
Headers HeadersFor(const CurlLibrary& api, const HttpRequest& request) {
  curl_slist* list = nullptr;
  for (const auto& [name, value] : request.headers) {
    list = api.slist_append(list, (name + ": " + value).c_str());
  }
  return Headers(list, api.slist_free_all);
}

class CurlHttpClient final : public HttpClient {
 public:
  // Calls done before returning, for failures too, since Perform reports those in the response's
  // error.
  void Send(const HttpRequest& request, const HttpLimits& limits, StopToken stop,
            HttpDone done) override {
    done(Perform(request, limits, std::move(stop)));
  }

 private:
  static HttpResponse Perform(const HttpRequest& request, const HttpLimits& limits,
                              StopToken stop) {
    HttpResponse response;
    if (!IsHttpUrl(request.url)) {
      response.error = "only http and https URLs are fetched";
      return response;
    }
    const CurlLibrary* api = OpenCurl(response.error);
    if (!api) return response;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(api->easy_init(), api->easy_cleanup);
    if (!curl) {
      response.error = "the HTTP client could not start";
      return response;
    }
    Transfer transfer{{}, limits.maxBodyBytes, false, std::move(stop)};
    const Headers headers = HeadersFor(*api, request);
    char error[CURL_ERROR_SIZE] = {};
    Configure(*api, curl.get(), request, limits, transfer, error);
    api->easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    const CURLcode code = api->easy_perform(curl.get());
    if (code != CURLE_OK) {
      response.timedOut = code == CURLE_OPERATION_TIMEDOUT;
      // tooLong comes first because libcurl itself would only report a write error. Next comes the
      // detailed text in the error buffer, and the general text for the code if that buffer is
      // empty.
      response.error = transfer.tooLong ? "the response is longer than " +
                                              std::to_string(limits.maxBodyBytes) + " bytes"
                       : error[0] != '\0' ? std::string(error)
                                          : std::string(api->easy_strerror(code));
      return response;
    }
    // An HTTP error status such as 404 also arrives here, with its body, because the transfer
    // itself succeeded. libcurl writes a long through this pointer.
    api->easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
    return response;
  }

  // Sets everything except the headers. The transfer, the error buffer and the request's body are
  // passed as bare pointers, so they must stay in place until easy_perform returns.
  static void Configure(const CurlLibrary& api, CURL* curl, const HttpRequest& request,
                        const HttpLimits& limits, Transfer& transfer, char* error) {
    api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    if (request.method != "GET")
      api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty()) {
      api.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
      // The explicit size lets the body hold zero bytes; without it libcurl would measure with
      // strlen.
      api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                      static_cast<curl_off_t>(request.body.size()));
    }
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no signals on worker threads
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
    api.easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    // Redirects have their own protocol list, so a redirect can't lead to another scheme either.
    api.easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                    static_cast<long>(limits.connectTimeout.count()));
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    // Stops early when the announced length is too great. OnBody still counts, because the length
    // may be unannounced and a compressed body grows when decoded.
    api.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    api.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl decodes
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // libcurl calls OnProgress only while this option is off.
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    api.easy_setopt(curl, CURLOPT_USERAGENT, "kovra");
  }
};

}  // namespace

HttpClient& BuiltInHttpClient() {
  static CurlHttpClient curl;
  return curl;
}

}  // namespace platform
