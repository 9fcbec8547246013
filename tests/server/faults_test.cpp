// The server under faults: the database going away and coming back, the server
// killed mid-commit, a client trickling its request, a stop while a request is
// in flight, and a schema newer than the server knows.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base64.h"
#include "server_fixture.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// A plain TCP connection to the server, for requests sent a few bytes at a time.
class RawClient {
 public:
  // A failed connect does not throw: connected_ stays false and each Send then returns false. The
  // 5 s receive timeout bounds ReadAll, while Pending does not wait at all.
  explicit RawClient(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    timeval wait{5, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawClient() { close(fd_); }
  // True only if the socket took the whole string; an empty string on an open connection also
  // gives true. MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE
  // would end the test program.
  bool Send(const std::string& bytes) {
    return connected_ && send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                             static_cast<ssize_t>(bytes.size());
  }
  // What has arrived so far, without waiting.
  std::string Pending() {
    char buffer[4096];
    // At most 4096 bytes come back per call. An empty result can mean that nothing has arrived,
    // that the server closed, or an error, so callers can't tell these apart.
    const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
  }
  // Everything until the server closes the connection (or 5 s of silence).
  std::string ReadAll() {
    std::string got;
    char buffer[4096];
    // Zero means the server closed, a negative value the timeout or an error; both end the loop
    // with what was gathered so far.
    for (ssize_t n; (n = recv(fd_, buffer, sizeof buffer, 0)) > 0;) got.append(buffer, n);
    return got;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// Builds only the head. The length is the caller's promise: as long as fewer body bytes follow,
// the server has an unfinished request, which the trickle and SIGTERM tests rely on.
std::string PostHead(const std::string& path, std::size_t length, const std::string& token = "") {
  std::string head = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  if (!token.empty()) head += "Authorization: Bearer " + token + "\r\n";
  return head + "Content-Type: application/json\r\nContent-Length: " + std::to_string(length) +
         "\r\n\r\n";
}

class FaultsTest : public ServerTest {};

TEST_F(FaultsTest, ADatabaseThatStopsGives503UntilItIsBack) {
  StartServer({{"database_wait_ms", 500}});
  const std::string token = SignUp("ANNA")["token"];
  cluster->Stop();
  const Answer down = Call("GET", "/v1/me", nullptr, token);
  EXPECT_EQ(down.status, 503);
  EXPECT_EQ(down.code(), "unavailable");
  // The two probes must differ: readiness follows the database, liveness does not.
  EXPECT_EQ(Call("GET", "/readyz").status, 503);
  EXPECT_EQ(Call("GET", "/healthz").status, 200) << "the process itself is alive";
  cluster->Start();
  int status = 0;
  // The first calls after the restart may still fail, so up to 50 are tried, 100 ms apart; the
  // loop ends at the first 200.
  for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
    status = Call("GET", "/v1/me", nullptr, token).status;
    if (status != 200) std::this_thread::sleep_for(100ms);
  }
  EXPECT_EQ(status, 200) << "the server reconnects by itself";
  EXPECT_EQ(Call("GET", "/readyz").status, 200);
}

TEST_F(FaultsTest, AServerKilledDuringCommitsLeavesOnlyWholeVersions) {
  StartServer();
  const std::string token = SignUp("ANNA")["token"];
  std::atomic<bool> stop{false};
  std::atomic<int> acknowledged{0};
  std::vector<std::thread> writers;
  // Each writer has its own client and its own game name, so no writer moves the base version
  // another one counts on.
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      httplib::Client client(server->url());
      const httplib::Headers auth{{"Authorization", "Bearer " + token}};
      const std::string name = "game" + std::to_string(w);
      // The next base is counted here and not read from the answer, so this relies on the versions
      // of a name rising by one from 0.
      for (std::int64_t base = 0; !stop; ++base) {
        // Each version is 60,000 copies of one letter: a torn write would show.
        const std::string data(60000, static_cast<char>('a' + base % 26));
        const json body = {{"base_version", base},
                           {"description", "v"},
                           {"played_time_ms", base},
                           {"data", platform::Base64Encode(data)}};
        const auto r = client.Post(("/v1/saved-games/" + name + "/commits").c_str(), auth,
                                   body.dump(), "application/json");
        // Once the server is killed the post gets no answer, and the writer ends here even before
        // it sees stop.
        if (!r || r->status != 201) return;
        ++acknowledged;
      }
    });
  }
  while (acknowledged < 20) std::this_thread::sleep_for(5ms);
  // The kill comes before stop is set, so the writers are still posting when the server dies.
  server->Signal(SIGKILL);
  stop = true;
  for (std::thread& t : writers) t.join();

  // Looks for rows that break the pattern: a length other than 60,000, or data that differs from
  // its own first byte repeated 60,000 times.
  EXPECT_EQ(cluster->Execute(
                "SELECT count(*) FROM saved_games WHERE octet_length(data) <> 60000 OR "
                "data <> decode(repeat(encode(substring(data FROM 1 FOR 1), 'hex'), 60000), 'hex')",
                database),
            "0");
  // The last version kept with each name must be the highest one stored, so a commit that wrote
  // only one of the two tables would show.
  EXPECT_EQ(cluster->Execute("SELECT count(*) FROM saved_game_names n WHERE last_version <> "
                             "(SELECT max(version) FROM saved_games g WHERE g.player_id = "
                             "n.player_id AND g.name = n.name)",
                             database),
            "0");
  // There may be more rows than acknowledgements, because a commit can be stored just before the
  // kill cuts off its answer; fewer would mean a lost one.
  EXPECT_GE(std::stoi(Count("saved_games")), acknowledged.load())
      << "every acknowledged commit is kept";

  // The token and the game come from before the kill, so both must have outlived the first server
  // process.
  StartServer();
  const Answer opened = Call("POST", "/v1/saved-games/game0/open", json::object(), token);
  ASSERT_EQ(opened.status, 200);
  const Answer read = Call("GET", "/v1/saved-games/game0/versions/" + opened.body["version"].dump(),
                           nullptr, token);
  EXPECT_EQ(platform::Base64Decode(read.body["data"])->size(), 60000u);
}

TEST_F(FaultsTest, ATricklingClientIsCutAtTheTimeLimitWhileOthersAreServed) {
  // The limits are short to keep the test quick, and two threads leave one for the other callers
  // while the trickler holds one.
  StartServer({{"header_timeout_ms", 1000},
               {"request_timeout_ms", 1500},
               {"read_timeout_ms", 2000},
               {"threads", 2}});
  // Each part is sent at once, then the trickle one byte every 20 ms: 20 s in
  // all, far past the limits, though every pause is well inside the read timeout.
  struct Trickle {
    const char* what;
    std::string atOnce;
    std::string trickled;
  };
  const std::string padding(1000, 'a');
  // Each case stalls at a different stage: after a complete head that promises 1000 bytes, after
  // the request line, and before anything was sent.
  const Trickle trickles[] = {
      {"the body", PostHead("/v1/accounts", 1000), std::string(1000, ' ')},
      {"a header", "POST /v1/accounts HTTP/1.1\r\n", "X-Padding: " + padding + "\r\n\r\n"},
      {"the request line", "", "GET /healthz?" + padding + " HTTP/1.1\r\n\r\n"},
  };
  for (const Trickle& trickle : trickles) {
    SCOPED_TRACE(trickle.what);
    RawClient trickler(server->port());
    ASSERT_TRUE(trickler.Send(trickle.atOnce));
    std::size_t sent = 0;
    std::string answer;
    // Ends when all is sent, when a send fails because the connection is gone, or when an answer
    // arrives; only the first means the limit did not work.
    while (sent < trickle.trickled.size() && trickler.Send(trickle.trickled.substr(sent, 1))) {
      ++sent;
      // After five bytes only about 80 ms have passed, far from the 1000 ms limit, so the trickler
      // is still connected during this call.
      if (sent == 5) {
        EXPECT_EQ(Call("GET", "/healthz").status, 200) << "others are served meanwhile";
      }
      std::this_thread::sleep_for(20ms);
      answer += trickler.Pending();
      if (!answer.empty()) break;
    }
    EXPECT_LT(sent, trickle.trickled.size()) << "the server ended the request";
    // The server may close without a word, but if it does answer, it must be with a 408.
    if (!answer.empty()) {
      EXPECT_NE(answer.find("408"), std::string::npos) << answer;
    }
  }
  EXPECT_EQ(Call("GET", "/healthz").status, 200);
}

TEST_F(FaultsTest, EachRequestOnAKeptAliveConnectionHasItsOwnHeaderTime) {
  // If the header time ran from the opening of the connection, the second request, sent after 700
  // ms, would already be past the 300 ms.
  StartServer({{"header_timeout_ms", 300}, {"read_timeout_ms", 3000}});
  RawClient client(server->port());
  const std::string request = "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(client.Send(request)) << "request " << i;
    // Past the header time before the next request, well within the keep-alive time.
    std::this_thread::sleep_for(700ms);
    EXPECT_NE(client.Pending().find("200 OK"), std::string::npos) << "request " << i;
  }
}

TEST_F(FaultsTest, SigtermLetsTheRequestInFlightFinish) {
  StartServer();
  const std::string body = json{{"display_name", "ANNA"}}.dump();
  RawClient client(server->port());
  // The head announces the full length but only five body bytes follow, so the request is in
  // flight when the signal comes.
  ASSERT_TRUE(client.Send(PostHead("/v1/accounts", body.size()) + body.substr(0, 5)));
  std::this_thread::sleep_for(200ms);  // the server is reading the body
  // Signal gives the exit status, so it has to wait for the process; on this thread it would block
  // before the rest of the body was sent.
  std::thread stopper([&] { EXPECT_EQ(server->Signal(SIGTERM), 0) << "a clean exit"; });
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(client.Send(body.substr(5)));
  EXPECT_NE(client.ReadAll().find("201 Created"), std::string::npos);
  stopper.join();
  EXPECT_EQ(Count("accounts"), "1");
}

TEST_F(FaultsTest, AServerRefusesASchemaNewerThanItKnows) {
  StartServer();
  // The first start has set up the schema; this server must be gone before the version row is
  // added, so that the next start is the one that meets it.
  server.reset();
  cluster->Execute("INSERT INTO schema_version(version) VALUES (999)", database);
  EXPECT_THROW(StartServer(), std::runtime_error);
  // The failed start leaves its reason in the log beside the configuration, and it must name the
  // version found.
  std::ifstream log(configPath + ".log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("schema version 999"), std::string::npos) << text.str();
}

}  // namespace
