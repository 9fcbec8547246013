#include "platform/realtime_database.h"

#include <nlohmann/json.hpp>

namespace platform {

std::string DatabaseValueUrl(const std::string& databaseUrl, const std::string& key) {
  const auto queryAt = databaseUrl.find_first_of("?#");
  std::string base = databaseUrl.substr(0, queryAt);
  const std::string query = queryAt == std::string::npos ? "" : databaseUrl.substr(queryAt);
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/" + key + ".json" + query;
}

std::optional<std::string> DatabaseValueText(const std::string& body) {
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

std::optional<std::string> ReadDatabaseValue(HttpClient& client, const std::string& databaseUrl,
                                             const std::string& key, StopToken stop) {
  const HttpResponse response =
      client.Get(DatabaseValueUrl(databaseUrl, key), DatabaseReadLimits(), std::move(stop));
  if (!response.ok()) return std::nullopt;
  return DatabaseValueText(response.body);
}

}  // namespace platform
