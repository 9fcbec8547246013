/*
 * Turns a key into a URL, sends one GET for it and reduces the JSON answer to text.
 * ReadDatabaseValue chains the other functions, and a failed request and an unusable value both
 * reach its caller as nullopt.
 */
#include "platform/realtime_database.h"

#include <nlohmann/json.hpp>

namespace platform {

std::string DatabaseValueUrl(const std::string& databaseUrl, const std::string& key) {
  // Without a query this is npos and substr takes the whole URL. With one, "base/?a=1" and key "k"
  // give "base/k.json?a=1".
  const auto queryAt = databaseUrl.find_first_of("?#");
  std::string base = databaseUrl.substr(0, queryAt);
  const std::string query = queryAt == std::string::npos ? "" : databaseUrl.substr(queryAt);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + key + ".json" + query;
}

std::optional<std::string> DatabaseValueText(const std::string& body) {
  // The false turns parse exceptions off: bad text gives a discarded value, which fails each type
  // check below.
  const nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return value.dump();
  return std::nullopt;  // discarded (not JSON), null, object or array
}

HttpLimits DatabaseReadLimits() {
  HttpLimits limits;
  limits.totalTimeout = std::chrono::seconds(10);
  return limits;
}

void ReadDatabaseValue(HttpClient& client, const std::string& databaseUrl, const std::string& key,
                       StopToken stop, std::function<void(std::optional<std::string>)> done) {
  HttpRequest request;
  request.url = DatabaseValueUrl(databaseUrl, key);
  client.Send(request, DatabaseReadLimits(), std::move(stop),
              [done = std::move(done)](const HttpResponse& response) {
                done(response.ok() ? DatabaseValueText(response.body) : std::nullopt);
              });
}

}  // namespace platform
