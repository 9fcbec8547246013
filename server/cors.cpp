/*
 * Adds CORS headers by comparing the request's Origin exactly with the configured list, and
 * answers OPTIONS itself so that it is not routed.
 */
#include "server/cors.h"

#include <algorithm>

namespace server {

bool AnswerCors(const std::vector<std::string>& origins, const httplib::Request& req,
                httplib::Response& res) {
  const std::string origin = req.get_header_value("Origin");
  const bool listed =
      !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
  // Sent for unlisted origins too, so that a cache keeps the answers for different origins apart.
  res.set_header("Vary", "Origin");
  if (listed) {
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Access-Control-Expose-Headers", "Retry-After");
  }
  if (req.method != "OPTIONS") return false;
  res.status = 204;
  if (listed) {
    res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE");
    res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type, Accept");
    res.set_header("Access-Control-Max-Age", "600");
  }
  return true;
}

}  // namespace server
