// A services database file of any content through every call of the database
// and every kovra-services command: each answers or fails with a DbFailure (the
// tool with its exit code and a message), never crashes, hangs or fails as JSON.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "services/services_db.h"
#include "tools/services_tool.h"

namespace {

// A folder of this process for the file, made once.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = "/dev/shm/kovra-fuzz-db-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
  }();
  return folder;
}

void WriteDatabase(const std::string& path, const std::uint8_t* data, std::size_t size) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Try(const std::function<void()>& call) {
  try {
    call();
  } catch (const services::DbFailure&) {
    // Refused with its status: the back end answers the game with it.
  }
}

void RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = services_tool::Run(args, out, err);
  if (code != services_tool::kOk && code != services_tool::kFailed) std::abort();
  if (err.str().find("json.exception") != std::string::npos) std::abort();
}

void EveryRead(const services::ServicesDb& db) {
  Try([&] { db.Prepare(); });
  Try([&] { db.RememberedAccount(); });
  Try([&] { db.Accounts(); });
  Try([&] {
    for (const std::string& board : db.Boards()) {
      db.BestScores(board);
      db.AllScores(board);
    }
  });
  Try([&] { db.Heads("p1", "a.icfg"); });
  Try([&] { db.Version("p1", "a.icfg", 1); });
  Try([&] { db.AllVersions(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder() + "/services.db";
  WriteDatabase(path, data, size);
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"accounts"}, {"leaderboards"}, {"saved-games"}, {"dump", "ANNA", "a.icfg"}}) {
    std::vector<std::string> args = {"--db", path};
    args.insert(args.end(), command.begin(), command.end());
    RunTool(args);
  }
  EveryRead(services::ServicesDb(path, true));

  const services::ServicesDb db(path);
  Try([&] {
    const services::Account account = db.SignIn("ANNA", "p1");
    db.AddScore("top_score", account.playerId, 1200);
    services::SavedGameVersion v;
    v.playerId = account.playerId;
    v.name = "a.icfg";
    v.data = {'{', '}'};
    const std::int64_t version = db.WriteVersion(v);
    db.Supersede(account.playerId, "a.icfg", version);
    db.Forget();
  });
  EveryRead(db);
  return 0;
}
