// The HTTP client a build brings with it, used until another is put in: libcurl on
// the desktop; a client that fails every request where the back end supplies its own.
#pragma once

#include "platform/http_client.h"

namespace platform {

HttpClient& BuiltInHttpClient();

}  // namespace platform
