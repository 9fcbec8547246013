// The remote realtime database, read the way such databases serve a value over
// HTTP: GET <database URL>/<key>.json answers with the value as one JSON value.
#pragma once

#include <optional>
#include <string>

#include "platform/http_client.h"

namespace platform {

// The URL of `key` at the root of the database at `databaseUrl`; a query part of
// the database URL (an access token, say) stays at the end.
std::string DatabaseValueUrl(const std::string& databaseUrl, const std::string& key);

// The text form of a value served as a JSON body: a string as it is, a number or
// a boolean as its JSON text. Nothing for null, an object, an array or a body
// that is not JSON.
std::optional<std::string> DatabaseValueText(const std::string& body);

// The bounds of one read: an answer may come up to 10 s after the request, which
// a player still waiting at the start-up screen is shown.
HttpLimits DatabaseReadLimits();

// Reads `key` once, within DatabaseReadLimits(), and hands `done` the value's
// text: nothing when the read fails, the value is missing or has no text form.
// `done` is called as `client` calls its own (HttpClient::Send). Never throws.
void ReadDatabaseValue(HttpClient& client, const std::string& databaseUrl, const std::string& key,
                       StopToken stop, std::function<void(std::optional<std::string>)> done);

}  // namespace platform
