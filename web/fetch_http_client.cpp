#include "web/fetch_http_client.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// In web/fetch_library.js.
extern "C" void kovra_fetch_abort(unsigned id);

namespace web {
namespace {

// How often a request in flight looks at its stop request and its time limit.
constexpr double kCheckMs = 50;

// One request, from Send until the browser is done with it.
struct Transfer {
  platform::HttpDone done;
  platform::StopToken stop;
  std::size_t maxBodyBytes = 0;
  double deadline = 0;
  // What the browser is handed; it must stay until the request has been sent.
  std::vector<std::string> headerTexts;
  std::vector<const char*> headers;
  std::string body;
  emscripten_fetch_t* fetch = nullptr;
  long check = 0;
  // `done` has been called.
  bool answered = false;
  // emscripten_fetch has not returned yet: whatever ends the request then
  // leaves the closing to Send.
  bool starting = true;
  bool endedWhileStarting = false;
  // The fetch is being closed here; the browser's last callback changes nothing.
  bool closing = false;
};

void Answer(Transfer& transfer, platform::HttpResponse response) {
  if (transfer.answered) return;
  transfer.answered = true;
  emscripten_clear_timeout(transfer.check);
  transfer.done(std::move(response));
}

platform::HttpResponse Failure(std::string error, bool timedOut = false) {
  platform::HttpResponse response;
  response.error = std::move(error);
  response.timedOut = timedOut;
  return response;
}

std::string TooLong(const Transfer& transfer) {
  return "the response is longer than " + std::to_string(transfer.maxBodyBytes) + " bytes";
}

// The browser is done with the request: its fetch and the transfer go.
void Close(emscripten_fetch_t* fetch) {
  std::unique_ptr<Transfer> transfer(static_cast<Transfer*>(fetch->userData));
  transfer->closing = true;
  emscripten_fetch_close(fetch);
}

// Ends a request still in flight: it is answered with `response`, aborted, and gone.
void Abort(Transfer& transfer, platform::HttpResponse response) {
  Answer(transfer, std::move(response));
  kovra_fetch_abort(transfer.fetch->id);
  Close(transfer.fetch);
}

// A response arrived (of any status), or the request failed on the way.
void OnEnded(emscripten_fetch_t* fetch) {
  Transfer& transfer = *static_cast<Transfer*>(fetch->userData);
  if (transfer.closing) return;
  if (fetch->status == 0 || fetch->status == 0xFFFF) {
    Answer(transfer, Failure("the server cannot be reached"));
  } else if (fetch->numBytes > transfer.maxBodyBytes) {
    Answer(transfer, Failure(TooLong(transfer)));
  } else {
    platform::HttpResponse response;
    response.status = fetch->status;
    if (fetch->data) response.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    Answer(transfer, std::move(response));
  }
  if (transfer.starting) {
    transfer.endedWhileStarting = true;
    return;
  }
  Close(fetch);
}

void OnProgress(emscripten_fetch_t* fetch) {
  Transfer& transfer = *static_cast<Transfer*>(fetch->userData);
  if (transfer.starting || transfer.closing) return;
  if (fetch->dataOffset > transfer.maxBodyBytes || fetch->totalBytes > transfer.maxBodyBytes) {
    Abort(transfer, Failure(TooLong(transfer)));
  }
}

void Check(void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  if (transfer.stop.stop_requested()) return Abort(transfer, Failure("the request was stopped"));
  if (emscripten_get_now() >= transfer.deadline) {
    return Abort(transfer, Failure("the request timed out", true));
  }
  transfer.check = emscripten_set_timeout(Check, kCheckMs, user);
}

emscripten_fetch_attr_t Attributes(Transfer& transfer, const platform::HttpRequest& request) {
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.userData = &transfer;
  attr.onsuccess = OnEnded;
  attr.onerror = OnEnded;
  attr.onprogress = OnProgress;
  for (const auto& [name, value] : request.headers) {
    transfer.headerTexts.push_back(name);
    transfer.headerTexts.push_back(value);
  }
  for (const std::string& text : transfer.headerTexts) transfer.headers.push_back(text.c_str());
  transfer.headers.push_back(nullptr);
  attr.requestHeaders = transfer.headers.data();
  transfer.body = request.body;
  if (!transfer.body.empty()) {
    attr.requestData = transfer.body.data();
    attr.requestDataSize = transfer.body.size();
  }
  return attr;
}

class FetchClient final : public platform::HttpClient {
 public:
  void Send(const platform::HttpRequest& request, const platform::HttpLimits& limits,
            platform::StopToken stop, platform::HttpDone done) override {
    if (!platform::IsHttpUrl(request.url)) {
      return done(Failure("only http and https URLs are fetched"));
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->done = std::move(done);
    transfer->stop = std::move(stop);
    transfer->maxBodyBytes = limits.maxBodyBytes;
    transfer->deadline = emscripten_get_now() + static_cast<double>(limits.totalTimeout.count());
    emscripten_fetch_attr_t attr = Attributes(*transfer, request);
    Transfer* started = transfer.release();  // the browser's callbacks own it from here
    started->check = emscripten_set_timeout(Check, kCheckMs, started);
    started->fetch = emscripten_fetch(&attr, request.url.c_str());
    started->starting = false;
    if (started->endedWhileStarting) Close(started->fetch);
  }
};

}  // namespace

platform::HttpClient& FetchHttpClient() {
  static FetchClient client;
  return client;
}

}  // namespace web
