/*
 * Answers the game service's HTTP calls with JSON. Handle matches path and method against a route
 * table; Dispatch applies the rate limits, the body size limit and the need for a token, then runs
 * the handler through Answer. Handlers check their fields, call the store and pass its verdict on
 * the token through Call::Admit before using the result. A thrown Refusal becomes an error
 * response in whichever of Answer or Dispatch it reaches first. On signed-in routes a bad token
 * outranks the handler's other errors, so a handler may return early without having asked the
 * store.
 */
#include "server/api.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>
#include <sstream>

#include "platform/base64.h"
#include "platform/player_names.h"
#include "server/secrets.h"

namespace server {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxSavedGameName = 64;
constexpr std::size_t kMaxDescription = 256;
constexpr std::int64_t kMaxPlayedTimeMs = std::int64_t{1} << 53;

// An answer decided before the handler ends (a bad field, a missing token).
struct Refusal {
  int status;
  std::string code;
  std::string message;
};

ApiResponse Json(int status, const json& body) {
  return {status, body.dump(), "", 0};
}

ApiResponse Error(int status, const std::string& code, const std::string& message) {
  return Json(status, {{"error", message}, {"code", code}});
}

// Parses a JSON body no deeper than `maxDepth`; a refusal otherwise.
json ParseBody(const std::string& body, int maxDepth) {
  // Thrown out of the parser to stop it at once; returning false from the callback would only drop
  // the value and parse on.
  struct TooDeep {};
  const json::parser_callback_t depthCheck = [maxDepth](int depth, json::parse_event_t event,
                                                        json&) {
    // The outermost object starts at depth 0, so maxDepth counts levels: with 2, {"a":{}} passes,
    // while {"a":{"b":{}}} is refused because its innermost object starts at depth 2.
    if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
        depth >= maxDepth) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    // With exceptions off, malformed text yields a discarded value, which is not an object either,
    // so both cases end in bad_json.
    json parsed = json::parse(body, depthCheck, false);
    if (!parsed.is_object()) throw Refusal{400, "bad_json", "the body is not a JSON object"};
    return parsed;
  } catch (const TooDeep&) {
    throw Refusal{400, "too_deep", "the JSON is nested too deeply"};
  }
}

// The limit counts bytes, not characters: a letter that takes two bytes in UTF-8 uses up two. An
// absent field and one of another type, null included, get the same refusal.
std::string TextField(const json& body, const char* key, std::size_t maxLength) {
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) {
    throw Refusal{400, "bad_field", std::string("\"") + key + "\" must be a string"};
  }
  const std::string text = it->get<std::string>();
  if (text.size() > maxLength) {
    throw Refusal{400, "bad_field", std::string("\"") + key + "\" is too long"};
  }
  return text;
}

// Both bounds are inclusive, and high must not be negative because it is cast to unsigned below. A
// number written as 5.0 parses as floating point and is refused as no integer.
std::int64_t IntegerField(const json& body, const char* key, std::int64_t low, std::int64_t high) {
  const auto it = body.find(key);
  if (it == body.end() || !(it->is_number_integer() || it->is_number_unsigned())) {
    throw Refusal{400, "bad_field", std::string("\"") + key + "\" must be an integer"};
  }
  // Tested before the signed read, where a value beyond the signed range would wrap:
  // 18446744073709551615 would come back as -1.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
    throw Refusal{400, "out_of_range", std::string("\"") + key + "\" is out of range"};
  }
  const auto value = it->get<std::int64_t>();
  if (value < low || value > high) {
    throw Refusal{400, "out_of_range", std::string("\"") + key + "\" is out of range"};
  }
  return value;
}

// The test on the first character turns away ".", ".." and ".x", while "a.b" passes.
bool IsSavedGameName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxSavedGameName &&
         name.find_first_not_of(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") ==
             std::string::npos &&
         name.front() != '.';
}

json SessionJson(const Session& s) {
  return {{"player_id", s.account.playerId},
          {"display_name", s.account.displayName},
          {"token", s.token},
          {"expires_at", s.expiresAt}};
}

json EntryJson(const RankedScore& s) {
  return {{"rank", s.rank},
          {"player_id", s.playerId},
          {"display_name", s.displayName},
          {"value", s.value}};
}

// The path's segments; "{}" in a pattern matches any one segment.
std::vector<std::string> Segments(const std::string& path) {
  // Empty parts are dropped, so "/v1//me/" gives the same two segments as "/v1/me", and Matches
  // can rely on each segment having a first character.
  std::vector<std::string> parts;
  std::stringstream in(path);
  for (std::string part; std::getline(in, part, '/');) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// Collects the segments that stand under placeholders, in pattern order:
// "/v1/saved-games/a/versions/3" gives "a" and "3". After a mismatch params may hold leftovers, so
// read it only when this returns true.
bool Matches(const std::string& pattern, const std::vector<std::string>& path,
             std::vector<std::string>& params) {
  const std::vector<std::string> want = Segments(pattern);
  if (want.size() != path.size()) return false;
  params.clear();
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i].front() == '{') {
      params.push_back(path[i]);
    } else if (want[i] != path[i]) {
      return false;
    }
  }
  return true;
}

// A missing header, another scheme and a malformed token all give an empty string, so callers have
// one case to test. The prefix must match in exact case, and upper-case hex digits are refused.
std::string BearerToken(const std::string& authorization) {
  constexpr std::string_view kBearer = "Bearer ";
  if (authorization.compare(0, kBearer.size(), kBearer) != 0) return "";
  const std::string token = authorization.substr(kBearer.size());
  // A token is 64 hex digits; anything else is not looked up at all.
  if (token.size() != 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos) {
    return "";
  }
  return token;
}

}  // namespace

// One request's state while its handler runs. It holds references to the request and params, so it
// must not outlive the Dispatch call that makes it.
struct Api::Call {
  const ApiRequest& request;
  const std::vector<std::string>& params;
  std::string token;
  int maxJsonDepth;
  // Whether the store has checked the token.
  bool admitted = false;

  // Parses afresh on each call, so a handler that reads several fields keeps the result.
  json Body() const { return ParseBody(request.body, maxJsonDepth); }

  // Lets the call go on only if the store found its token valid.
  void Admit(TokenState state) {
    // Set before the throws: a rejected token counts as checked too, and Dispatch need not ask the
    // store again.
    admitted = true;
    if (state == TokenState::kExpired) {
      throw Refusal{401, "token_expired", "the token has expired; refresh it"};
    }
    if (state == TokenState::kUnknown)
      throw Refusal{401, "token_invalid", "the token is not valid"};
  }
  // Hands over the store's value only after its token state has passed; otherwise the throw comes
  // first and the handler never sees the value.
  template <class T>
  T Admit(Signed<T> answer) {
    Admit(answer.state);
    return std::move(answer.value);
  }
};

// The last field of each route makes Dispatch demand a token. Handlers read params by position, so
// a pattern must keep its placeholders in the order its handler expects.
Api::Api(const ServerConfig& config, Store& store, Pool& pool, Clock clock)
    : config_(config),
      store_(store),
      pool_(pool),
      addressLimits_(config.perAddress),
      tokenLimits_(config.perToken),
      routes_{
          {"POST", "/v1/accounts", &Api::CreateAccount, false},
          {"POST", "/v1/sessions", &Api::OpenSession, false},
          {"POST", "/v1/sessions/refresh", &Api::RefreshSession, false},
          {"DELETE", "/v1/sessions/current", &Api::SignOut, true},
          {"GET", "/v1/me", &Api::Me, true},
          {"GET", "/v1/leaderboards", &Api::Boards, true},
          {"POST", "/v1/leaderboards/{board}/scores", &Api::ReportScore, true},
          {"GET", "/v1/leaderboards/{board}/scores", &Api::TopScores, true},
          {"GET", "/v1/leaderboards/{board}/scores/me", &Api::OwnRank, true},
          {"POST", "/v1/saved-games/{name}/open", &Api::OpenSavedGame, true},
          {"GET", "/v1/saved-games/{name}/versions/{version}", &Api::ReadSavedGame, true},
          {"POST", "/v1/saved-games/{name}/commits", &Api::CommitSavedGame, true},
          {"GET", "/KovraVersion.json", &Api::PublishedVersion, false},
          {"GET", "/healthz", &Api::Health, false},
          {"GET", "/readyz", &Api::Ready, false},
      } {
  // This one clock times both rate limiters; an empty argument selects the steady clock.
  clock_ = clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); };
}

ApiResponse Api::Handle(const ApiRequest& request) {
  const std::vector<std::string> path = Segments(request.path);
  std::vector<std::string> params;
  // Tells 405 from 404: DELETE /v1/me fits a path but none of its methods, so the search runs to
  // the end and answers 405.
  bool pathKnown = false;
  for (const Route& route : routes_) {
    if (!Matches(route.pattern, path, params)) continue;
    pathKnown = true;
    if (route.method != request.method) continue;
    ApiResponse response = Dispatch(request, route, params);
    // The pattern rather than the requested path, so that calls for different boards or saved
    // games carry the same label.
    response.route = route.pattern;
    return response;
  }
  ApiResponse response = pathKnown ? Error(405, "method_not_allowed", "method not allowed")
                                   : Error(404, "not_found", "no such endpoint");
  response.route = "(unknown)";
  return response;
}

ApiResponse Api::Dispatch(const ApiRequest& request, const Route& route,
                          const std::vector<std::string>& params) {
  const auto now = clock_();
  // The two probes are exempt from the address limit, so frequent polling cannot earn them a 429.
  // For other routes a nonzero result is the wait to report.
  if (route.pattern != "/healthz" && route.pattern != "/readyz") {
    if (const int wait = addressLimits_.Take(request.remoteAddress, now)) {
      ApiResponse r = Error(429, "rate_limited", "too many requests");
      r.retryAfter = wait;
      return r;
    }
  }
  Call call{request, params, BearerToken(request.authorization), config_.maxJsonDepth};
  try {
    if (static_cast<std::int64_t>(request.body.size()) > config_.maxBodyBytes) {
      return Error(413, "too_large", "the request body is too large");
    }
    if (route.signedIn) {
      if (call.token.empty()) return Error(401, "token_missing", "a bearer token is needed");
      // Keyed by the token's hash, so the limiter is not handed the token itself. It comes before
      // the handler, so a limited call costs no store work.
      if (const int wait = tokenLimits_.Take(Sha256(call.token), now)) {
        ApiResponse r = Error(429, "rate_limited", "too many requests");
        r.retryAfter = wait;
        return r;
      }
    }
    ApiResponse response = Answer(call, route.handler);
    // A signed-in call answered before the store saw its token (a bad field,
    // an unknown board): a bad token is still the answer.
    if (route.signedIn && !call.admitted) call.Admit(store_.Authenticate(call.token).state);
    return response;
  } catch (const Refusal& r) {
    return Error(r.status, r.code, r.message);
  } catch (const Unavailable&) {
    return Error(503, "unavailable", "the service is unavailable; try again later");
  } catch (const std::exception&) {
    return Error(500, "internal", "the request failed");
  }
}

// Refusals are caught here because one that escaped would jump over Dispatch's late token check.
// Other exceptions do pass through, and Dispatch turns them into 503 or 500.
ApiResponse Api::Answer(Call& call, Handler handler) {
  try {
    return (this->*handler)(call);
  } catch (const Refusal& r) {
    return Error(r.status, r.code, r.message);
  }
}

ApiResponse Api::CreateAccount(Call& call) {
  const std::string name = TextField(call.Body(), "display_name", 64);
  if (!platform::IsPlayerName(name)) {
    return Error(400, "bad_name", "a display name is 1 to 16 letters A-Z or digits");
  }
  try {
    const NewAccount made = store_.CreateAccount(name);
    json body = SessionJson(made.session);
    // No other response carries the device key; the client needs it later to open a session.
    body["device_key"] = made.deviceKey;
    return Json(201, body);
  } catch (const NameTaken&) {
    return Error(409, "name_taken", "the display name is taken");
  }
}

ApiResponse Api::OpenSession(Call& call) {
  const json body = call.Body();
  const std::string playerId = TextField(body, "player_id", 64);
  const std::string key = TextField(body, "device_key", 64);
  // Borrows the bearer check to test the key's form, 64 lower-case hex digits. A malformed key
  // skips the store and gets the same 401 as a wrong one.
  const std::optional<Session> session =
      BearerToken("Bearer " + key).empty() ? std::nullopt : store_.OpenSession(playerId, key);
  if (!session) return Error(401, "bad_credentials", "the device key is not valid");
  return Json(200, SessionJson(*session));
}

ApiResponse Api::RefreshSession(Call& call) {
  // This route is not marked signed-in, so Dispatch has not tested for a missing token and makes
  // no late check.
  if (call.token.empty()) return Error(401, "token_missing", "a bearer token is needed");
  const std::optional<Session> session = store_.Refresh(call.token);
  if (!session) return Error(401, "token_invalid", "the token is not valid");
  return Json(200, SessionJson(*session));
}

ApiResponse Api::SignOut(Call& call) {
  call.Admit(store_.SignOut(call.token));
  return {204, "", "", 0};
}

ApiResponse Api::Me(Call& call) {
  const Account caller = call.Admit(store_.Authenticate(call.token));
  return Json(200, {{"player_id", caller.playerId}, {"display_name", caller.displayName}});
}

// Does not ask the store, so Dispatch checks the token after this returns, and a bad one replaces
// the list with a 401.
ApiResponse Api::Boards(Call&) {
  // Starts as an array so that a server without boards answers [] and not null.
  json ids = json::array();
  for (const BoardConfig& b : config_.boards) ids.push_back(b.id);
  return Json(200, {{"boards", ids}});
}

const BoardConfig* Api::FindBoard(const std::string& id) const {
  for (const BoardConfig& b : config_.boards) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

ApiResponse Api::ReportScore(Call& call) {
  const BoardConfig* board = FindBoard(call.params[0]);
  if (!board) return Error(404, "unknown_board", "no such leaderboard");
  // A bad value is refused before the store is called; Dispatch then checks the token itself.
  const std::int64_t value = IntegerField(call.Body(), "value", 0, board->maxValue);
  const ReportOutcome outcome = call.Admit(store_.ReportScore(call.token, board->id, value));
  return Json(200, {{"improved", outcome.improved}, {"best", outcome.best}});
}

ApiResponse Api::TopScores(Call& call) {
  const BoardConfig* board = FindBoard(call.params[0]);
  if (!board) return Error(404, "unknown_board", "no such leaderboard");
  int limit = 10;
  if (const auto it = call.request.query.find("limit"); it != call.request.query.end()) {
    const std::string& text = it->second;
    // Four digits at most keep std::stoi from overflowing, and the digit test rules out signs and
    // spaces. "0010" is accepted as 10.
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos)
      return Error(400, "bad_field", "\"limit\" must be a number");
    limit = std::stoi(text);
    if (limit < 1 || limit > config_.maxTopEntries)
      return Error(400, "out_of_range", "\"limit\" is out of range");
  }
  json entries = json::array();
  for (const RankedScore& s : call.Admit(store_.Top(call.token, board->id, limit))) {
    entries.push_back(EntryJson(s));
  }
  return Json(200, {{"entries", entries}});
}

ApiResponse Api::OwnRank(Call& call) {
  const BoardConfig* board = FindBoard(call.params[0]);
  if (!board) return Error(404, "unknown_board", "no such leaderboard");
  const std::optional<RankedScore> own = call.Admit(store_.Rank(call.token, board->id));
  // A player without a rank on this board gets 200 with a null entry, not a 404.
  return Json(200, {{"entry", own ? EntryJson(*own) : json(nullptr)}});
}

ApiResponse Api::OpenSavedGame(Call& call) {
  const std::string& name = call.params[0];
  if (!IsSavedGameName(name)) return Error(400, "bad_name", "not a saved-game name");
  const OpenedGame opened = call.Admit(store_.OpenSavedGame(call.token, name));
  // Finding two heads or more reports a resolved conflict; a single head does not.
  return Json(200, {{"version", opened.version},
                    {"conflict_resolved", opened.headsFound > 1},
                    {"description", opened.description},
                    {"played_time_ms", opened.playedTimeMs}});
}

ApiResponse Api::ReadSavedGame(Call& call) {
  const std::string& name = call.params[0];
  const std::string& versionText = call.params[1];
  if (!IsSavedGameName(name)) return Error(400, "bad_name", "not a saved-game name");
  // Eighteen digits always fit a signed 64-bit integer, whose largest value has nineteen, so
  // std::stoll cannot overflow.
  if (versionText.empty() || versionText.size() > 18 ||
      versionText.find_first_not_of("0123456789") != std::string::npos) {
    return Error(400, "bad_field", "the version must be a number");
  }
  const std::optional<std::string> data =
      call.Admit(store_.ReadSavedGame(call.token, name, std::stoll(versionText)));
  if (!data) return Error(404, "not_found", "no such saved game version");
  return Json(200, {{"data", platform::Base64Encode(*data)}});
}

ApiResponse Api::CommitSavedGame(Call& call) {
  const std::string& name = call.params[0];
  if (!IsSavedGameName(name)) return Error(400, "bad_name", "not a saved-game name");
  const json body = call.Body();
  SavedGameCommit commit;
  commit.name = name;
  commit.baseVersion = IntegerField(body, "base_version", 0, INT64_MAX);
  commit.description = TextField(body, "description", kMaxDescription);
  commit.playedTimeMs = IntegerField(body, "played_time_ms", 0, kMaxPlayedTimeMs);
  // Dispatch has already held the whole body to maxBodyBytes, so the limit that matters for the
  // data is the one on its decoded size below. Base64 spends four characters on three bytes, so
  // the two sizes differ.
  const std::optional<std::string> data = platform::Base64Decode(
      TextField(body, "data", static_cast<std::size_t>(config_.maxBodyBytes)));
  if (!data) return Error(400, "bad_field", "\"data\" must be base64");
  if (static_cast<std::int64_t>(data->size()) > config_.maxSavedGameBytes) {
    return Error(413, "too_large", "the saved game is larger than the limit");
  }
  commit.data = *data;
  // Only an unknown base version is handled here. A refusal from Admit goes on to Answer, and if
  // the store throws UnknownVersion before Admit runs, Dispatch still checks the token.
  try {
    return Json(201, {{"version", call.Admit(store_.Commit(call.token, commit))}});
  } catch (const UnknownVersion&) {
    return Error(409, "unknown_version", "the base version does not exist");
  }
}

ApiResponse Api::PublishedVersion(Call&) {
  const std::optional<std::string> version = store_.PublishedVersion();
  // The body is a bare JSON string, or null when nothing is published; both come with status 200.
  return Json(200, version ? json(*version) : json(nullptr));
}

// Touches neither store nor pool, so it still answers ok while the database is down; Ready is the
// one that asks the pool.
ApiResponse Api::Health(Call&) {
  return Json(200, {{"status", "ok"}});
}

ApiResponse Api::Ready(Call&) {
  if (!pool_.Ready()) return Error(503, "unavailable", "the database is unavailable");
  return Json(200, {{"status", "ready"}});
}

}  // namespace server
