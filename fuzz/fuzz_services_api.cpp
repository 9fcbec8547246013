// The game-services server's request handlers without the network or a
// database: any request answers one JSON response with a status the API
// documents, never a crash or an exception.
//
// The input is the request as lines: method, path, query ("key=value&..."),
// Authorization header, then the body (the rest).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "server/api.h"

namespace {

// Answers every operation as a database with one signed-in player would; a
// token that starts with 'e' has expired.
class StoreDouble : public server::Store {
 public:
  using server::Store::Store;
  // The name TAKEN reaches the NameTaken path; other names come back unchanged as those of player
  // p1.
  server::NewAccount CreateAccount(const std::string& name) override {
    if (name == "TAKEN") throw server::NameTaken("taken");
    return {{{"p1", name}, std::string(64, 'a'), 1}, std::string(64, 'b')};
  }
  std::optional<server::Session> OpenSession(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  // An expired token still comes with a filled-in caller, so only the state tells the two cases
  // apart.
  server::Caller Authenticate(const std::string& token) override {
    return {StateOf(token), {"p1", "ANNA"}};
  }
  std::optional<server::Session> Refresh(const std::string&) override { return std::nullopt; }
  server::TokenState SignOut(const std::string& token) override { return StateOf(token); }
  // The value is echoed, so an extreme 64-bit number that gets this far also goes into the result.
  server::Signed<server::ReportOutcome> ReportScore(const std::string& token, const std::string&,
                                                    std::int64_t value) override {
    return {StateOf(token), {true, value}};
  }
  server::Signed<std::vector<server::RankedScore>> Top(const std::string& token, const std::string&,
                                                       int) override {
    return {StateOf(token), {{1, "p1", "ANNA", 5}}};
  }
  server::Signed<std::optional<server::RankedScore>> Rank(const std::string& token,
                                                          const std::string&) override {
    return {StateOf(token), std::nullopt};
  }
  server::Signed<server::OpenedGame> OpenSavedGame(const std::string& token,
                                                   const std::string&) override {
    return {StateOf(token), {1, 2, "d", 5}};
  }
  server::Signed<std::optional<std::string>> ReadSavedGame(const std::string& token,
                                                           const std::string&,
                                                           std::int64_t version) override {
    if (version != 1) return {StateOf(token), std::nullopt};
    // The explicit length 2 keeps the leading NUL, which would otherwise end the string at once.
    // Neither byte may stand raw in a JSON string, so a response that copied them unescaped would
    // trip the check at the end.
    return {StateOf(token), std::string("\0\xff", 2)};
  }
  server::Signed<std::int64_t> Commit(const std::string& token,
                                      const server::SavedGameCommit& commit) override {
    // The token is judged first: with baseVersion 2 a valid token throws, while an expired one
    // returns its state. A valid commit on base 1 or lower gives version 2.
    if (StateOf(token) == server::TokenState::kValid && commit.baseVersion > 1) {
      throw server::UnknownVersion("unknown");
    }
    return {StateOf(token), 2};
  }
  std::optional<std::string> PublishedVersion() override { return "1.2.0"; }

 private:
  static server::TokenState StateOf(const std::string& token) {
    // An empty token is fine here: token[0] then reads the terminating NUL, which counts as valid.
    return token[0] == 'e' ? server::TokenState::kExpired : server::TokenState::kValid;
  }
};

// Past the end of the input this returns an empty string, so a short input still makes a complete
// request with empty fields.
std::string Line(std::istream& in) {
  std::string line;
  std::getline(in, line);
  return line;
}

const std::set<int> kDocumentedStatuses = {200, 201, 204, 400, 401, 404,
                                           405, 409, 413, 429, 500, 503};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static server::ServerConfig config = [] {
    server::ServerConfig c;
    c.perAddress = {1e9, 1e9};
    c.perToken = {1e9, 1e9};
    return c;
  }();
  // The pool is never used: every operation goes to the double.
  static server::Pool pool("host=/nonexistent", 1, std::chrono::milliseconds(0));
  // Built once, on the first input, and kept for the later ones. The store takes the pool and the
  // api takes all three, so they are declared in that order and destroyed in reverse.
  static StoreDouble store(pool, std::chrono::seconds(60));
  static server::Api api(config, store, pool);

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  server::ApiRequest request;
  request.method = Line(in);
  request.path = Line(in);
  std::istringstream query(Line(in));
  // "a=1&b&a=2" leaves b empty and a as "2", the later value replacing the earlier. Only the first
  // '=' splits, so "a=b=c" gives a the value "b=c". Escapes such as %20 stay undecoded.
  for (std::string pair; std::getline(query, pair, '&');) {
    const auto equals = pair.find('=');
    request.query[pair.substr(0, equals)] =
        equals == std::string::npos ? "" : pair.substr(equals + 1);
  }
  request.authorization = Line(in);
  // Stream buffer iterators take the rest byte for byte, with newlines and NULs; formatted reading
  // would skip whitespace.
  request.body.assign(std::istreambuf_iterator<char>(in), {});
  request.remoteAddress = "127.0.0.1";
  if (request.path == "/readyz") return 0;  // asks the (absent) database itself

  const server::ApiResponse response = api.Handle(request);
  // A trap ends the process, so the fuzzer keeps the input as a crash; an exception leaving Handle
  // does the same, as nothing here catches it.
  if (!kDocumentedStatuses.count(response.status)) __builtin_trap();
  // 204 is exempt because it carries no body, and an empty string is not valid JSON. accept()
  // reports bad JSON by returning false, without throwing.
  if (response.status != 204 && !nlohmann::json::accept(response.body)) __builtin_trap();
  return 0;
}
