// kovra-services: what a support desk sees of a services database.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/services_db.h"
#include "support/temp_dir.h"
#include "tools/services_tool.h"

namespace {

// Each test gets its own database file, seeded by the constructor and removed with `dir`. The
// tests call the tool in-process through Run, then read its exit code, its captured text or,
// through Json, its parsed output.
class ServicesToolTest : public ::testing::Test {
 protected:
  ServicesToolTest() {
    // This handle is local, so it is gone before a test body runs and the tool opens the file by
    // its path.
    services::ServicesDb db(dbPath());
    const auto anna = db.SignIn("ANNA", "pANNA");
    db.SignIn("BEA", "pBEA");  // BEA signed in last
    db.AddScore("top_score", anna.playerId, 1200);
    // The lower second score separates the two lists: the best stays 1200 while both scores count
    // as reported.
    db.AddScore("top_score", anna.playerId, 900);
    services::SavedGameVersion v;
    v.playerId = anna.playerId;
    v.name = "a.icfg";
    v.description = "Saved game at 2026-01-05 09:00:00";
    v.playedTimeMs = 1000;
    v.data = {'{', '}'};
    db.WriteVersion(v);
  }
  std::string dbPath() const { return dir / "services.db"; }

  int Run(std::vector<std::string> args) {
    // Emptied on each call because Json parses the whole buffer, and two outputs in a row would
    // not be one JSON document.
    out.str("");
    err.str("");
    return services_tool::Run(args, out, err);
  }
  // Throws when the last output is not JSON, so the tests assert the exit code first.
  nlohmann::json Json() const { return nlohmann::json::parse(out.str()); }

  TempDir dir;
  std::ostringstream out, err;
};

TEST_F(ServicesToolTest, ListsAccountsBoardsAndSavedGames) {
  ASSERT_EQ(Run({"--db", dbPath(), "accounts"}), services_tool::kOk) << err.str();
  EXPECT_EQ(Json()[0]["displayName"], "ANNA");
  EXPECT_EQ(Json()[0]["signedIn"], false);
  EXPECT_EQ(Json()[1]["signedIn"], true);

  ASSERT_EQ(Run({"--db", dbPath(), "leaderboards"}), services_tool::kOk) << err.str();
  EXPECT_EQ(Json()[0]["leaderboard"], "top_score");
  EXPECT_EQ(Json()[0]["best"][0]["value"], 1200);
  EXPECT_EQ(Json()[0]["reported"].size(), 2u);

  ASSERT_EQ(Run({"--db", dbPath(), "saved-games"}), services_tool::kOk) << err.str();
  EXPECT_EQ(Json()[0]["name"], "a.icfg");
  EXPECT_EQ(Json()[0]["bytes"], 2);
  EXPECT_EQ(Json()[0]["current"], true);

  ASSERT_EQ(Run({"--db", dbPath(), "dump", "ANNA", "a.icfg"}), services_tool::kOk) << err.str();
  EXPECT_EQ(out.str(), "{}\n");
}

TEST_F(ServicesToolTest, FailuresAndMistakesHaveTheirExitCodes) {
  EXPECT_EQ(Run({"--db", dbPath(), "dump", "NOBODY", "a.icfg"}), services_tool::kFailed);
  // BEA has an account but no saved game, unlike NOBODY, who has no account at all.
  EXPECT_EQ(Run({"--db", dbPath(), "dump", "BEA", "a.icfg"}), services_tool::kFailed);
  EXPECT_EQ(Run({"--db", dir / "missing.db", "accounts"}), services_tool::kFailed);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.db")) << "nothing is created";
  EXPECT_EQ(Run({"--db", dbPath()}), services_tool::kUsage);
  EXPECT_EQ(Run({"--db", dbPath(), "accounts", "extra"}), services_tool::kUsage);
  EXPECT_EQ(Run({"--db", dbPath(), "erase"}), services_tool::kUsage);
  // A directory at the database's path exists but cannot be opened as a file. This comes last
  // because it destroys the seeded data.
  std::filesystem::remove_all(dbPath());
  std::filesystem::create_directory(dbPath());
  EXPECT_EQ(Run({"--db", dbPath(), "accounts"}), services_tool::kFailed);
}

TEST_F(ServicesToolTest, ANameThatIsNoUtf8IsListedWithAReplacementCharacter) {
  // The byte 0xFF never occurs in valid UTF-8. CY is the third account, hence index 2 below.
  services::ServicesDb(dbPath()).SignIn("CY\xff", "pCY");
  ASSERT_EQ(Run({"--db", dbPath(), "accounts"}), services_tool::kOk) << err.str();
  EXPECT_EQ(Json()[2]["displayName"], "CY\uFFFD");
}

TEST_F(ServicesToolTest, AFirstSignInKilledAtAnyPointLeavesADatabaseTheToolReads) {
  const std::string killed = dir / "killed.db";
  for (int i = 0; i < 200; ++i) {
    // Side files left from the previous round could be taken for part of the new database.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(killed + suffix);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs no destructors and cannot remove the directory
    // the parent still uses.
    if (child == 0) {
      services::ServicesDb(killed).SignIn("ANNA", "pANNA");
      ::_exit(0);
    }
    // The delay grows by 15 us a round, from 0 to 2985 us, to move the kill across the sign-in.
    const auto wait = std::chrono::microseconds(i * 15);
    std::this_thread::sleep_for(wait);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The kill came before the file was created, so there is nothing to read.
    if (!std::filesystem::exists(killed)) continue;
    ASSERT_EQ(Run({"--db", killed, "accounts"}), services_tool::kOk)
        << "killed after " << wait.count() << " us: " << err.str();
    // Either the account was committed or it was not; both are valid, and signing in again must
    // work from each.
    EXPECT_TRUE(Json().empty() || Json()[0]["displayName"] == "ANNA") << out.str();
    EXPECT_EQ(services::ServicesDb(killed).SignIn("ANNA", "pANNA").displayName, "ANNA");
  }
}

}  // namespace
