// The browser's HTTP client: the page's own requests (emscripten_fetch), started
// at once and answered later on the screen thread, within the same limits as the
// desktop's client. The browser decodes compression and keeps to http and https.
#pragma once

#include "platform/http_client.h"

namespace web {

// The page's client; app/web_main.cpp puts it in with platform::SetHttpClient.
platform::HttpClient& FetchHttpClient();

}  // namespace web
