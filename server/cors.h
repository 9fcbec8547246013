// Cross-origin requests from the browser version of the game: a page served from
// another origin than the server may call it only when its origin is one the
// operator listed (`cors_origins`). The browser's preflight (OPTIONS) is answered
// here; every other answer to a listed origin names it. An origin not listed
// gets no CORS headers, so the browser keeps the answer from the page.
#pragma once

#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace server {

void InstallCors(httplib::Server& http, const std::vector<std::string>& origins);

}  // namespace server
