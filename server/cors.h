// Cross-origin requests from the browser version of the game: a page served from
// another origin than the server may call it only when its origin is one the
// operator listed (`cors_origins`). The browser's preflight (OPTIONS) is answered
// here; every other answer to a listed origin names it. An origin not listed
// gets no CORS headers, so the browser keeps the answer from the page.
#pragma once

#include <httplib.h>

#include <string>
#include <vector>

namespace server {

// Puts the CORS headers for `req` on `res`, before routing. True when `req` was
// a preflight, which `res` then answers whole.
bool AnswerCors(const std::vector<std::string>& origins, const httplib::Request& req,
                httplib::Response& res);

}  // namespace server
