// One contract for both game-services back ends: what the game relies on of
// sign-in, leaderboards and saved games, run against the embedded back end and
// against the network one on a real server, so that the two cannot drift.
#include <gtest/gtest.h>

#include "backends.h"

namespace {

using platform::Bytes;
using platform::SavedGameHandle;
using platform::ServicesStatus;

// Any name but "embedded" gives the network back end, so a third value in the instantiation below
// needs its own branch here, or its tests would run against the network one under a wrong label.
std::unique_ptr<Backend> MakeBackend(const std::string& name) {
  if (name == "embedded") return std::make_unique<EmbeddedBackend>();
  return std::make_unique<NetworkBackend>();
}

// The helpers turn a callback interface into plain calls: the completion fills an optional, and
// DeliverUntil runs the screen queue until it is filled. A missing answer is recorded as a failure
// there, and the fallback value only lets the test carry on, so a test that expects false or an
// empty list cannot pass by silence.
class ServicesContract : public ::testing::TestWithParam<std::string> {
 protected:
  ServicesContract() : backend(MakeBackend(GetParam())) { client = Make(1); }

  // The raw pointer is taken before the prompt is moved away, and `prompt` then refers to the
  // newest client's double only: after Make(2) the first client's prompt can no longer be reached
  // through it. In `client = Make(1)` the new client is built while the old one still exists.
  std::unique_ptr<platform::GameServices> Make(int device, bool savedGames = true) {
    auto ui = std::make_unique<PromptDouble>();
    prompt = ui.get();
    return backend->Make(device, screen, std::move(ui), savedGames);
  }

  bool SignIn(platform::GameServices& c) {
    std::optional<bool> ok;
    c.Authenticate([&](bool success, const std::string&) { ok = success; });
    EXPECT_TRUE(screen.DeliverUntil([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }
  bool Report(std::int64_t value, const std::string& board = "kovra.top_score") {
    std::optional<bool> ok;
    client->ReportScore(value, board, [&](bool success) { ok = success; });
    EXPECT_TRUE(screen.DeliverUntil([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }
  std::vector<platform::LeaderboardEntry> Load(const std::string& board = "kovra.top_score") {
    std::optional<std::vector<platform::LeaderboardEntry>> entries;
    client->LoadScores(board, [&](const auto& e) { entries = e; });
    EXPECT_TRUE(screen.DeliverUntil([&] { return entries.has_value(); }));
    return entries.value_or(std::vector<platform::LeaderboardEntry>{});
  }
  std::pair<ServicesStatus, SavedGameHandle> Open(platform::GameServices& c,
                                                  const std::string& name) {
    std::optional<std::pair<ServicesStatus, SavedGameHandle>> answer;
    c.OpenSavedGame(name, platform::DataSource::kReadCacheOrNetwork,
                    platform::ConflictResolution::kLongestPlaytime,
                    [&](ServicesStatus s, SavedGameHandle h) { answer.emplace(s, h); });
    EXPECT_TRUE(screen.DeliverUntil([&] { return answer.has_value(); }));
    // The placeholder name matches none of the statuses the tests compare with, so a lost answer
    // cannot be taken for an expected refusal.
    return answer.value_or(std::pair{ServicesStatus::Failure("(no answer)"), SavedGameHandle{}});
  }
  ServicesStatus Commit(platform::GameServices& c, const SavedGameHandle& h,
                        const std::string& text, std::int64_t played) {
    std::optional<ServicesStatus> status;
    // `played` is the figure that the longest-playtime rule chosen in Open weighs when two commits
    // conflict.
    c.CommitUpdate(h, {"Saved game at now", played}, Bytes(text.begin(), text.end()),
                   [&](ServicesStatus s) { status = s; });
    EXPECT_TRUE(screen.DeliverUntil([&] { return status.has_value(); }));
    return status.value_or(ServicesStatus::Failure("(no answer)"));
  }
  std::string Read(platform::GameServices& c, const SavedGameHandle& h) {
    std::optional<std::string> text;
    c.ReadData(h, [&](ServicesStatus s, const Bytes& data) {
      EXPECT_TRUE(s.ok()) << s.name;
      // The text is filled on a failed status too, so that the wait ends at once and the failure
      // shows as the status name rather than as a missing answer.
      text.emplace(data.begin(), data.end());
    });
    EXPECT_TRUE(screen.DeliverUntil([&] { return text.has_value(); }));
    return text.value_or("(no answer)");
  }

  // Members are destroyed in reverse order, so the client goes first, while the back end that made
  // it and the queue it was given still exist. Keep `client` last.
  ScreenQueue screen;
  std::unique_ptr<Backend> backend;
  PromptDouble* prompt = nullptr;
  std::unique_ptr<platform::GameServices> client;
};

TEST_P(ServicesContract, CompletionsArriveOnceAndNeverInsideTheCall) {
  // A success adds 1 and a failure 100, so one number checks both count and outcome: 2 at the end
  // means exactly two successes, while a failed report would give 101 and a repeated answer 3.
  int answers = 0;
  client->Authenticate([&](bool ok, const std::string&) { answers += ok ? 1 : 100; });
  EXPECT_EQ(answers, 0);
  ASSERT_TRUE(screen.DeliverUntil([&] { return answers > 0; }));
  client->ReportScore(1200, "kovra.top_score", [&](bool ok) { answers += ok ? 1 : 100; });
  EXPECT_EQ(answers, 1);
  ASSERT_TRUE(screen.DeliverUntil([&] { return answers > 1; }));
  // A duplicate completion would come after the first, so the pause gives it time to be queued and
  // the extra Deliver would run it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  screen.Deliver();
  EXPECT_EQ(answers, 2);
}

TEST_P(ServicesContract, TheFirstSignInAsksForANameThatIsRememberedUntilSignOut) {
  ASSERT_TRUE(SignIn(*client));
  EXPECT_EQ(client->LocalPlayerName(), "ANNA");
  const std::string id = client->LocalPlayerId();
  EXPECT_FALSE(id.empty());

  client = Make(1);  // the next run on the same device
  EXPECT_FALSE(client->IsAuthenticated());
  ASSERT_TRUE(SignIn(*client));
  // Make gave this client a fresh prompt double, so the count covers this run alone: zero means
  // the name came from what the device remembered.
  EXPECT_EQ(prompt->prompts, 0);
  EXPECT_EQ(client->LocalPlayerId(), id);

  // Signing out drops the remembered sign-in but not the account: the next client has to prompt
  // once, and the same answer leads back to the same id.
  client->SignOut();
  EXPECT_FALSE(client->IsAuthenticated());
  client = Make(1);
  ASSERT_TRUE(SignIn(*client));
  EXPECT_EQ(prompt->prompts, 1) << "a signed-out player is asked again";
  EXPECT_EQ(client->LocalPlayerId(), id) << "the same name on this device is the same account";
}

TEST_P(ServicesContract, ACancelledPromptIsAFailedSignIn) {
  // An empty answer stands for the player closing the prompt. The load and the report below must
  // still call back, with an empty list and with false, or their helpers would record a failure.
  prompt->answer.reset();
  EXPECT_FALSE(SignIn(*client));
  EXPECT_FALSE(client->IsAuthenticated());
  EXPECT_TRUE(Load().empty());
  EXPECT_FALSE(Report(5)) << "a report needs a signed-in player";
}

TEST_P(ServicesContract, TheBoardsKeepBestsAndListTheTopTenAndThePlayersOwn) {
  // P0 to P10 score 10,000 to 20,000 in steps of 1,000. The sign-out in each round is needed,
  // since a remembered player would not be prompted and the next name would go unused.
  for (int i = 0; i < 11; ++i) {
    prompt->answer = "P" + std::to_string(i);
    ASSERT_TRUE(SignIn(*client));
    ASSERT_TRUE(Report(10'000 + i * 1000));
    client->SignOut();
  }
  prompt->answer = "ANNA";
  ASSERT_TRUE(SignIn(*client));
  EXPECT_TRUE(Report(1200));
  EXPECT_TRUE(Report(900)) << "a lower report is no failure";
  ASSERT_TRUE(Report(14, "kovra.top_number"));

  const std::vector<platform::LeaderboardEntry> top = Load();
  // Twelve players are on the board. The ten best run from 20,000 down to 11,000, P0's 10,000
  // drops out, and ANNA's entry is added at the end, still 1,200 because the later 900 did not
  // replace it.
  ASSERT_EQ(top.size(), 11u) << "the ten best and the player's own";
  EXPECT_EQ(top.front().formattedValue, "20,000");
  EXPECT_EQ(top.back().userId, client->LocalPlayerId());
  EXPECT_EQ(top.back().formattedValue, "1,200");
  const std::vector<platform::LeaderboardEntry> numbers = Load("kovra.top_number");
  // ANNA is the only player on this board and already among its ten best, so her own entry must
  // not be listed a second time.
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers.front().formattedValue, "14");
}

TEST_P(ServicesContract, SavedGamesNeedThemSwitchedOnAndASignedInPlayer) {
  EXPECT_EQ(Open(*client, "totals.icfg").first.name, "NotAuthenticated");
  // The switch is fixed when a client is made, hence the new one. It signs in first so that the
  // refusal can only come from the switch and not from the missing player.
  client = Make(1, false);
  ASSERT_TRUE(SignIn(*client));
  EXPECT_EQ(Open(*client, "totals.icfg").first.name, "SavedGamesDisabled");
}

TEST_P(ServicesContract, ANewNameOpensEmptyAndACommitIsReadBack) {
  ASSERT_TRUE(SignIn(*client));
  auto [status, handle] = Open(*client, "totals.icfg");
  ASSERT_TRUE(status.ok()) << status.name;
  EXPECT_EQ(Read(*client, handle), "");
  ASSERT_TRUE(Commit(*client, handle, R"({"Score_":1200})", 1000).ok());
  EXPECT_EQ(Commit(*client, handle, "again", 1).name, "BadHandle") << "a commit closes the handle";
  // Reading the first text back also shows that the refused commit of "again" stored nothing.
  auto reopened = Open(*client, "totals.icfg");
  EXPECT_EQ(Read(*client, reopened.second), R"({"Score_":1200})");
}

TEST_P(ServicesContract, TwoDevicesCommittingOnOneVersionAreSettledByTheLongestPlayedTime) {
  ASSERT_TRUE(SignIn(*client));
  // The sign-in has to exist on device 1 before it can be carried, and has to be on device 2
  // before its client signs in. The id check below confirms that both act for one account, without
  // which there would be no conflict.
  backend->CarrySignIn(1, 2);
  std::unique_ptr<platform::GameServices> other = Make(2);
  ASSERT_TRUE(SignIn(*other));
  ASSERT_EQ(other->LocalPlayerId(), client->LocalPlayerId());

  // Both handles are opened before either commit so that they start from the same version. Opening
  // the second one after the first commit would make it an ordinary successor, and no conflict
  // would arise.
  const SavedGameHandle mine = Open(*client, "rank01").second;
  const SavedGameHandle theirs = Open(*other, "rank01").second;
  ASSERT_TRUE(Commit(*client, mine, "played longer", 9000).ok());
  // The losing commit still reports success. 9000 beats 5000 although it was written first, and
  // both devices must then read the winner through newly opened handles.
  ASSERT_TRUE(Commit(*other, theirs, "played less, written later", 5000).ok());
  EXPECT_EQ(Read(*other, Open(*other, "rank01").second), "played longer");
  EXPECT_EQ(Read(*client, Open(*client, "rank01").second), "played longer");
}

// The parameter doubles as the test name's suffix, so a new value may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, ServicesContract, ::testing::Values("embedded", "network"),
                         [](const auto& info) { return info.param; });

}  // namespace
