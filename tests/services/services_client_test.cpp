// The embedded game-services back end on its own: a temporary database, a queue
// standing in for the main-thread queue, and a prompt double that answers.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "prompt_double.h"
#include "services/embedded_services.h"
#include "support/temp_dir.h"

namespace {

using platform::Bytes;
using platform::SavedGameHandle;
using platform::ServicesStatus;
using services::EmbeddedGameServices;

// Exercises EmbeddedGameServices on one thread with a temporary SQLite file. The client hands its
// completions to queue and Deliver runs them, so helpers such as Open and Commit call the client,
// deliver once and return what the callback stored. Assigning a new Make() to client plays the
// next run of the program on the same file. Some tests open a ServicesDb or a raw SQLite
// connection beside it to prepare, inspect or break the data.
class ServicesClientTest : public ::testing::Test {
 protected:
  ServicesClientTest() { client = Make(); }

  std::unique_ptr<EmbeddedGameServices> Make() {
    auto ui = std::make_unique<PromptDouble>();
    // Points into the newest client, with its counters at zero; earlier prompts go with their
    // clients.
    prompt = ui.get();
    auto made = std::make_unique<EmbeddedGameServices>(
        db(), [this](std::function<void()> work) { queue.push_back(std::move(work)); },
        std::move(ui));
    made->Activate({.enableSavedGames = true, .debugLog = false});
    return made;
  }
  std::string db() const { return dir / "services.db"; }

  // Runs what the client handed to the screen thread, as the next frame would.
  void Deliver() {
    // The exchange empties queue first, so work posted by a callback waits for the next Deliver
    // and does not disturb this loop.
    for (auto& work : std::exchange(queue, {})) work();
  }

  void SignIn() {
    client->Authenticate([](bool, const std::string&) {});
    Deliver();
  }

  SavedGameHandle Open(const std::string& name) {
    SavedGameHandle handle;
    client->OpenSavedGame(name, platform::DataSource::kReadCacheOrNetwork,
                          platform::ConflictResolution::kLongestPlaytime,
                          [&](ServicesStatus s, SavedGameHandle h) {
                            EXPECT_TRUE(s.ok()) << s.name;
                            handle = h;
                          });
    Deliver();
    return handle;
  }
  ServicesStatus Commit(const SavedGameHandle& h, const std::string& text, std::int64_t played) {
    // Starts as a failure named none, so a completion that never came cannot pass as success.
    ServicesStatus status = ServicesStatus::Failure("none");
    client->CommitUpdate(h, {"Saved game at now", played}, Bytes(text.begin(), text.end()),
                         [&](ServicesStatus s) { status = s; });
    Deliver();
    return status;
  }
  std::string Read(const SavedGameHandle& h) {
    std::string text = "(no answer)";
    client->ReadData(h, [&](ServicesStatus s, const Bytes& data) {
      EXPECT_TRUE(s.ok()) << s.name;
      text.assign(data.begin(), data.end());
    });
    Deliver();
    return text;
  }

  TempDir dir;
  std::vector<std::function<void()>> queue;
  PromptDouble* prompt = nullptr;
  // Declared last and so destroyed first, while the queue it posts to and the folder of its
  // database still exist.
  std::unique_ptr<EmbeddedGameServices> client;
};

TEST_F(ServicesClientTest, CompletionsArriveOnceAfterTheCallReturns) {
  int answers = 0;
  // A successful sign-in adds 1 and a failed one 100, so the total of 2 below means one good
  // sign-in and one answered report; a failure would give 101.
  client->Authenticate([&](bool ok, const std::string&) { answers += ok ? 1 : 100; });
  client->ReportScore(1200, "top_score", [&](bool) { ++answers; });
  EXPECT_EQ(answers, 0);
  Deliver();
  EXPECT_EQ(answers, 2);
  Deliver();
  EXPECT_EQ(answers, 2);
}

TEST_F(ServicesClientTest, TheFirstSignInAsksForANameThatIsRememberedUntilSignOut) {
  SignIn();
  ASSERT_TRUE(client->IsAuthenticated());
  EXPECT_EQ(client->LocalPlayerName(), "ANNA");
  const std::string id = client->LocalPlayerId();
  EXPECT_EQ(id.size(), 17u);

  client = Make();  // the next run
  EXPECT_FALSE(client->IsAuthenticated());
  SignIn();
  // The count belongs to the prompt of this run: 0 means the remembered player was taken, while
  // the run after the sign-out counts 1.
  EXPECT_EQ(prompt->prompts, 0);
  EXPECT_EQ(client->LocalPlayerId(), id);

  client->SignOut();
  EXPECT_FALSE(client->IsAuthenticated());
  client = Make();
  SignIn();
  EXPECT_EQ(prompt->prompts, 1) << "a signed-out player is asked again";
  EXPECT_EQ(client->LocalPlayerId(), id) << "the same name is the same account";
}

TEST_F(ServicesClientTest, ACancelledPromptIsAFailedSignIn) {
  prompt->answer.reset();
  std::optional<bool> result;
  client->Authenticate([&](bool ok, const std::string& error) {
    result = ok;
    EXPECT_EQ(error, "sign-in cancelled");
  });
  Deliver();
  EXPECT_EQ(result, false);
  EXPECT_FALSE(client->IsAuthenticated());
}

TEST_F(ServicesClientTest, NamesAreStoredAsTypedNeverAsSql) {
  prompt->answer = "x'); DROP TABLE accounts;--";
  SignIn();
  // The second client has to take the name from the database, so this covers storing it as well as
  // reading it back.
  client = Make();
  SignIn();
  EXPECT_EQ(client->LocalPlayerName(), "x'); DROP TABLE accounts;--");
}

TEST_F(ServicesClientTest, ScoresListEachPlayersBestFormattedAndThePlayerBelowTheTop) {
  services::ServicesDb store(db());
  for (int i = 0; i < 12; ++i) {
    const auto other = store.SignIn("P" + std::to_string(i), "id" + std::to_string(i));
    // Twelve players stand at 10000 to 21000, all above the 1200 that will be ANNA's best, so she
    // ranks 13th and falls outside the top as long as kTopEntries is at most 12.
    store.AddScore("top_score", other.playerId, 10000 + i * 1000);
  }
  // With no player remembered in the file, the client's sign-in goes to the prompt and becomes
  // ANNA instead of one of the twelve.
  store.Forget();
  SignIn();
  client->ReportScore(900, "top_score", [](bool ok) { EXPECT_TRUE(ok); });
  client->ReportScore(1200, "top_score", [](bool ok) { EXPECT_TRUE(ok); });
  client->ReportScore(1100, "top_score", [](bool ok) { EXPECT_TRUE(ok); });
  Deliver();

  std::vector<platform::LeaderboardEntry> entries;
  client->LoadScores("top_score", [&](const auto& e) { entries = e; });
  Deliver();
  ASSERT_EQ(entries.size(), services::kTopEntries + 1);
  EXPECT_EQ(entries.front().formattedValue, "21,000");
  EXPECT_EQ(entries.back().userId, client->LocalPlayerId());
  EXPECT_EQ(entries.back().formattedValue, "1,200");
  EXPECT_EQ(store.AllScores("top_score").size(), 15u) << "every report is kept";

  client->ShowLeaderboardUI();
  ASSERT_EQ(prompt->shown.size(), 1u);
  EXPECT_EQ(prompt->shown[0][0].playerRank, 13);
  EXPECT_EQ(prompt->shown[0][0].playerValue, 1200);

  bool answered = false;
  // An empty board still answers; the flag proves it, as the check inside the callback would not
  // run otherwise.
  client->LoadScores("top_number", [&](const auto& e) {
    answered = true;
    EXPECT_TRUE(e.empty());
  });
  Deliver();
  EXPECT_TRUE(answered);
}

TEST_F(ServicesClientTest, SavedGamesOpenNewAsEmptyAndReadBackWhatWasWritten) {
  SignIn();
  const SavedGameHandle fresh = Open("a.icfg");
  EXPECT_EQ(Read(fresh), "");
  EXPECT_TRUE(Commit(fresh, "{\"v\":1}", 1000).ok());
  EXPECT_EQ(Read(Open("a.icfg")), "{\"v\":1}");
  EXPECT_EQ(Commit(fresh, "again", 1).name, "BadHandle") << "a commit closes its handle";
}

TEST_F(ServicesClientTest, DivergingVersionsResolveToTheLongestPlayedTime) {
  SignIn();
  EXPECT_TRUE(Commit(Open("a.icfg"), "base", 10).ok());
  const SavedGameHandle first = Open("a.icfg");
  // Both handles start from the base version. The first commit moves the game on, so the second
  // creates a rival head; both succeed, and the Open after them picks 5000 over 2000.
  const SavedGameHandle second = Open("a.icfg");
  EXPECT_TRUE(Commit(first, "played long", 5000).ok());
  EXPECT_TRUE(Commit(second, "played short", 2000).ok());
  EXPECT_EQ(Read(Open("a.icfg")), "played long");

  const auto versions = services::ServicesDb(db()).AllVersions();
  ASSERT_EQ(versions.size(), 3u) << "every version is kept";
  EXPECT_TRUE(versions[2].superseded) << "the shorter head lost the conflict";
  EXPECT_FALSE(versions[1].superseded);
  EXPECT_EQ(versions[1].description, "Saved game at now");
}

TEST_F(ServicesClientTest, DatabaseFailuresAreNamedStatusesNeverThrows) {
  SignIn();
  const SavedGameHandle handle = Open("a.icfg");
  struct Case {
    const char* status;
    std::function<void()> breakIt;
  };
  sqlite3* locker = nullptr;
  const Case cases[] = {
      {"DatabaseLocked",
       [&] {
         sqlite3_open(db().c_str(), &locker);
         // The open transaction holds the lock until the connection is closed at the end of the
         // case.
         sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
       }},
      {"DatabaseUnwritable",
       [&] {
         std::filesystem::remove(db());
         std::filesystem::create_directory(db());
       }},
      {"DatabaseCorrupt",
       [&] {
         // The case before left a directory here, hence remove_all. The 4096 bytes of x written
         // next lack the SQLite header.
         std::filesystem::remove_all(db());
         std::ofstream(db()) << std::string(4096, 'x');
       }},
  };
  for (const Case& c : cases) {
    c.breakIt();
    ServicesStatus status;
    client->CommitUpdate(handle, {}, Bytes{1}, [&](ServicesStatus s) { status = s; });
    Deliver();
    EXPECT_EQ(status.name, c.status);
    bool reported = true;
    client->ReportScore(1, "top_score", [&](bool ok) { reported = ok; });
    Deliver();
    EXPECT_FALSE(reported) << c.status;
    // Closing rolls the transaction back and frees the file for the next case; the exchange keeps
    // the pointer from being closed twice.
    if (locker) sqlite3_close(std::exchange(locker, nullptr));
  }
}

TEST_F(ServicesClientTest, ALinkAtTheDatabasePathIsNeverFollowed) {
  const std::string target = dir / "elsewhere.db";
  for (bool targetExists : {true, false}) {
    std::filesystem::remove(target);
    if (targetExists) std::ofstream{target};
    // On the second pass this removes the link itself, not what it points to. The new link then
    // dangles, and an ordinary open through it would create the target.
    std::filesystem::remove(db());
    std::filesystem::create_symlink(target, db());
    try {
      Make();
      ADD_FAILURE() << "activated through a link";
    } catch (const services::DbFailure& e) {
      EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos) << e.what();
    }
    // A missing target counts as 0 bytes, so one check serves both passes; -wal and -shm are the
    // side files SQLite keeps in WAL mode.
    EXPECT_EQ(std::filesystem::exists(target) ? std::filesystem::file_size(target) : 0, 0u);
    EXPECT_FALSE(std::filesystem::exists(target + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(target + "-shm"));
  }
}

}  // namespace
