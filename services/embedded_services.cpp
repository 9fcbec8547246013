/*
 * Answers the game's services calls from a ServicesDb on this device, doing the database work
 * inside the call and posting the answer to the screen thread. Activate has to prepare the
 * database before the other calls can use it. Sign-in goes from Authenticate either straight to
 * the remembered account or through the name prompt to FinishSignIn, and the scores and saved-game
 * calls then use that player's id. OpenSavedGame ties a handle to one version, which CommitUpdate
 * and ReadData look up again. A DbFailure in these later calls becomes a failed status, a false or
 * an empty list for the callback, or just a trace where there is no callback.
 */
#include "services/embedded_services.h"

#include <random>
#include <utility>

namespace services {
namespace {

using platform::ServicesStatus;

// The best entries, and the player's own entry when it ranks below them.
std::vector<platform::LeaderboardEntry> Entries(const ServicesDb& db, const std::string& boardId,
                                                const std::string& playerId) {
  std::vector<platform::LeaderboardEntry> entries;
  for (const ScoreRow& row : db.BestScores(boardId, static_cast<int>(kTopEntries))) {
    entries.push_back({row.playerId, GroupedNumber(row.value)});
  }
  const std::optional<Standing> own = db.PlayerStanding(boardId, playerId);
  // The test is strict because a player ranked exactly kTopEntries belongs to the list read above;
  // with >= that player could be listed twice.
  if (own && own->rank > static_cast<int>(kTopEntries)) {
    entries.push_back({playerId, GroupedNumber(own->value)});
  }
  return entries;
}

}  // namespace

EmbeddedGameServices::EmbeddedGameServices(std::string databasePath, Poster post,
                                           std::unique_ptr<ServicesUi> ui)
    : ServicesClient(std::move(post), std::move(ui)), db_(std::move(databasePath)) {}

void EmbeddedGameServices::Activate(const platform::ServicesConfig& config) {
  Configure(config);
  try {
    db_.Prepare();
  } catch (const DbFailure& e) {
    // Any other failure leaves Activate here, before MarkActivated is reached.
    if (e.status() != "DatabaseReadOnly") throw;
    // Read-only, known players still sign in, and leaderboards and saved games
    // still load; what would write fails on its own.
    db_ = ServicesDb(db_.path(), true);
    // This second Prepare runs inside the handler, so a failure of the read-only attempt is not
    // caught here and goes to Activate's caller.
    db_.Prepare();
    Trace(std::string("read-only: ") + e.what());
  }
  MarkActivated(db_.path());
}

void EmbeddedGameServices::Authenticate(AuthCallback done) {
  if (!signIn().Wait(activated(), std::move(done))) return;  // answered, or the prompt already asks
  try {
    if (std::optional<Account> remembered = db_.RememberedAccount()) {
      signIn().Succeed(std::move(*remembered));
      return;
    }
  } catch (const DbFailure& e) {
    signIn().Fail(e.what());
    return;
  }
  ui().AskPlayerName(SuggestedPlayerName(),
                     [this](std::optional<std::string> name) { FinishSignIn(name); });
}

// A missing name (the prompt was cancelled) and an empty one both end the waiting sign-in with
// kSignInCancelled, without touching the database.
void EmbeddedGameServices::FinishSignIn(const std::optional<std::string>& name) {
  if (!name || name->empty()) {
    signIn().Fail(kSignInCancelled);
    return;
  }
  try {
    Account account = db_.SignIn(*name, NewPlayerId());
    // Traced first, because the move on the next line takes the name out of `account`.
    Trace("signed in as " + account.displayName);
    signIn().Succeed(std::move(account));
  } catch (const DbFailure& e) {
    signIn().Fail(e.what());
  }
}

void EmbeddedGameServices::SignOut() {
  // The player is forgotten in memory first, so a database that cannot be written still leaves
  // this run signed out. The stored account may then remain, and a later Authenticate can find it.
  ForgetPlayer();
  try {
    db_.Forget();
  } catch (const DbFailure& e) {
    Trace(std::string("sign-out not remembered: ") + e.what());
  }
}

void EmbeddedGameServices::LoadScores(const std::string& leaderboardId, ScoresCallback done) {
  std::vector<platform::LeaderboardEntry> entries;
  if (signIn().signedIn()) {
    try {
      // Assigned only once Entries has returned, so a failure halfway gives the callback an empty
      // list and not a partial one. Not being signed in gives the same empty list.
      entries = Entries(db_, leaderboardId, signIn().PlayerId());
    } catch (const DbFailure& e) {
      Trace(std::string("scores not loaded: ") + e.what());
    }
  }
  PostToScreen([done, entries] { done(entries); });
}

void EmbeddedGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                       ReportCallback done) {
  bool success = false;
  if (signIn().signedIn()) {
    try {
      db_.AddScore(leaderboardId, signIn().PlayerId(), score);
      // Reached only when AddScore did not throw; a failed write and a missing sign-in both report
      // false.
      success = true;
    } catch (const DbFailure& e) {
      Trace(std::string("score not reported: ") + e.what());
    }
  }
  PostToScreen([done, success] { done(success); });
}

std::vector<BoardStanding> EmbeddedGameServices::Standings() const {
  std::vector<BoardStanding> boards;
  for (const std::string& boardId : db_.Boards()) {
    BoardStanding board{boardId, db_.BestScores(boardId, static_cast<int>(kTopEntries)), 0, 0};
    // A player without a score on the board keeps rank 0 and value 0 from the line above, and the
    // leaderboard display shows rank 0 as "-".
    if (const std::optional<Standing> own = db_.PlayerStanding(boardId, signIn().PlayerId())) {
      board.playerRank = own->rank;
      board.playerValue = own->value;
    }
    boards.push_back(std::move(board));
  }
  return boards;
}

void EmbeddedGameServices::ShowLeaderboardUI() {
  if (!signIn().signedIn()) return;
  try {
    ui().ShowLeaderboards(Standings());
  } catch (const DbFailure& e) {
    Trace(std::string("leaderboards not shown: ") + e.what());
  }
}

void EmbeddedGameServices::OpenSavedGame(const std::string& name, platform::DataSource,
                                         platform::ConflictResolution, OpenCallback done) {
  ServicesStatus status = SavedGamesReady();
  platform::SavedGameHandle handle;
  if (status.ok()) {
    try {
      // Heads come longest played time first: the first one wins the conflict.
      const std::vector<SavedGameVersion> heads = db_.Heads(signIn().PlayerId(), name);
      // Version 0 stands for a game with nothing saved yet: ReadData then skips the database, and
      // CommitUpdate writes its data with 0 as the parent version.
      const std::int64_t version = heads.empty() ? 0 : heads.front().version;
      // With two heads, say versions 5 and 4 in that order, 5 is opened and Supersede is told to
      // keep it. A read-only database skips this write, since its failure would turn a readable
      // game into a failed open.
      if (heads.size() > 1 && !db_.readOnly()) db_.Supersede(signIn().PlayerId(), name, version);
      handle = AddOpenGame(name, version);
    } catch (const DbFailure& e) {
      status = ServicesStatus::Failure(e.status());
      Trace(std::string("saved game not opened: ") + e.what());
    }
  }
  PostToScreen([done, status, handle] { done(status, handle); });
}

void EmbeddedGameServices::CommitUpdate(const platform::SavedGameHandle& handle,
                                        const platform::SavedGameUpdate& update,
                                        const platform::Bytes& data, CommitCallback done) {
  ServicesStatus status;
  if (const OpenGame* open = FindOpenGame(handle, status)) {
    try {
      SavedGameVersion v;
      v.playerId = signIn().PlayerId();
      v.name = open->name;
      // The version the handle was opened on becomes the parent, so the new version is tied to
      // what the player loaded and not to whatever is newest now.
      v.parentVersion = open->version;
      v.description = update.description;
      v.playedTimeMs = update.playedTimeMs;
      v.data = data;
      db_.WriteVersion(v);
      // Closed only after the write went through, so a failed commit leaves the handle open for
      // another try.
      CloseOpenGame(handle.id);
    } catch (const DbFailure& e) {
      status = ServicesStatus::Failure(e.status());
      Trace(std::string("saved game not written: ") + e.what());
    }
  }
  PostToScreen([done, status] { done(status); });
}

void EmbeddedGameServices::ReadData(const platform::SavedGameHandle& handle, ReadCallback done) {
  ServicesStatus status;
  const OpenGame* open = FindOpenGame(handle, status);
  platform::Bytes data;
  // Without an open game the callback gets the status FindOpenGame set; with version 0 it gets
  // empty data and no database read.
  if (open && open->version != 0) {
    try {
      const auto v = db_.Version(signIn().PlayerId(), open->name, open->version);
      if (v) data = v->data;
    } catch (const DbFailure& e) {
      status = ServicesStatus::Failure(e.status());
      Trace(std::string("saved game not read: ") + e.what());
    }
  }
  PostToScreen([done, status, data] { done(status, data); });
}

std::string NewPlayerId() {
  std::random_device entropy;
  // Both bounds are included, so a draw indexes exactly the 16 characters below: 10 adds "a".
  // Sixteen draws of 4 bits give 64 random bits.
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id = "p";
  for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(entropy)];
  return id;
}

}  // namespace services
