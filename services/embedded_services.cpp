#include "services/embedded_services.h"

#include <cctype>
#include <cstdlib>
#include <random>
#include <utility>

#include "platform/system.h"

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
  if (own && own->rank > static_cast<int>(kTopEntries)) {
    entries.push_back({playerId, GroupedNumber(own->value)});
  }
  return entries;
}

}  // namespace

EmbeddedGameServices::EmbeddedGameServices(std::string databasePath, Poster post,
                                           std::unique_ptr<ServicesUi> ui)
    : db_(std::move(databasePath)), post_(post), ui_(std::move(ui)), signIn_(std::move(post)) {}

void EmbeddedGameServices::Activate(const platform::ServicesConfig& config) {
  config_ = config;
  try {
    db_.Prepare();
  } catch (const DbFailure& e) {
    if (e.status() != "DatabaseReadOnly") throw;
    // Read-only, known players still sign in, and leaderboards and saved games
    // still load; what would write fails on its own.
    db_ = ServicesDb(db_.path(), true);
    db_.Prepare();
    Trace(std::string("read-only: ") + e.what());
  }
  activated_ = true;
  Trace("activated on " + db_.path());
}

void EmbeddedGameServices::Authenticate(AuthCallback done) {
  if (!signIn_.Wait(activated_, std::move(done))) return;  // answered, or the prompt already asks
  try {
    if (std::optional<Account> remembered = db_.RememberedAccount()) {
      signIn_.Succeed(std::move(*remembered));
      return;
    }
  } catch (const DbFailure& e) {
    signIn_.Fail(e.what());
    return;
  }
  ui_->AskPlayerName(SuggestedPlayerName(),
                     [this](std::optional<std::string> name) { FinishSignIn(name); });
}

void EmbeddedGameServices::FinishSignIn(const std::optional<std::string>& name) {
  if (!name || name->empty()) {
    signIn_.Fail(kSignInCancelled);
    return;
  }
  try {
    Account account = db_.SignIn(*name, NewPlayerId());
    Trace("signed in as " + account.displayName);
    signIn_.Succeed(std::move(account));
  } catch (const DbFailure& e) {
    signIn_.Fail(e.what());
  }
}

void EmbeddedGameServices::SignOut() {
  signIn_.SignOut();
  openGames_.clear();
  try {
    db_.Forget();
  } catch (const DbFailure& e) {
    Trace(std::string("sign-out not remembered: ") + e.what());
  }
}

void EmbeddedGameServices::LoadScores(const std::string& leaderboardId, ScoresCallback done) {
  std::vector<platform::LeaderboardEntry> entries;
  if (signIn_.signedIn()) {
    try {
      entries = Entries(db_, leaderboardId, signIn_.PlayerId());
    } catch (const DbFailure& e) {
      Trace(std::string("scores not loaded: ") + e.what());
    }
  }
  post_([done, entries] { done(entries); });
}

void EmbeddedGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                       ReportCallback done) {
  bool success = false;
  if (signIn_.signedIn()) {
    try {
      db_.AddScore(leaderboardId, signIn_.PlayerId(), score);
      success = true;
    } catch (const DbFailure& e) {
      Trace(std::string("score not reported: ") + e.what());
    }
  }
  post_([done, success] { done(success); });
}

std::vector<BoardStanding> EmbeddedGameServices::Standings() const {
  std::vector<BoardStanding> boards;
  for (const std::string& boardId : db_.Boards()) {
    BoardStanding board{boardId, db_.BestScores(boardId, static_cast<int>(kTopEntries)), 0, 0};
    if (const std::optional<Standing> own = db_.PlayerStanding(boardId, signIn_.PlayerId())) {
      board.playerRank = own->rank;
      board.playerValue = own->value;
    }
    boards.push_back(std::move(board));
  }
  return boards;
}

void EmbeddedGameServices::ShowLeaderboardUI() {
  if (!signIn_.signedIn()) return;
  try {
    ui_->ShowLeaderboards(Standings());
  } catch (const DbFailure& e) {
    Trace(std::string("leaderboards not shown: ") + e.what());
  }
}

ServicesStatus EmbeddedGameServices::SavedGamesReady() const {
  if (!activated_ || !config_.enableSavedGames)
    return ServicesStatus::Failure("SavedGamesDisabled");
  if (!signIn_.signedIn()) return ServicesStatus::Failure("NotAuthenticated");
  return ServicesStatus::Success();
}

void EmbeddedGameServices::OpenSavedGame(const std::string& name, platform::DataSource,
                                         platform::ConflictResolution, OpenCallback done) {
  ServicesStatus status = SavedGamesReady();
  platform::SavedGameHandle handle;
  if (status.ok()) {
    try {
      // Heads come longest played time first: the first one wins the conflict.
      const std::vector<SavedGameVersion> heads = db_.Heads(signIn_.PlayerId(), name);
      const std::int64_t version = heads.empty() ? 0 : heads.front().version;
      if (heads.size() > 1 && !db_.readOnly()) db_.Supersede(signIn_.PlayerId(), name, version);
      handle = {nextHandle_++, name};
      openGames_[handle.id] = {name, version};
    } catch (const DbFailure& e) {
      status = ServicesStatus::Failure(e.status());
      Trace(std::string("saved game not opened: ") + e.what());
    }
  }
  post_([done, status, handle] { done(status, handle); });
}

void EmbeddedGameServices::CommitUpdate(const platform::SavedGameHandle& handle,
                                        const platform::SavedGameUpdate& update,
                                        const platform::Bytes& data, CommitCallback done) {
  ServicesStatus status = SavedGamesReady();
  const auto open = openGames_.find(handle.id);
  if (status.ok() && open == openGames_.end()) status = ServicesStatus::Failure("BadHandle");
  if (status.ok()) {
    try {
      SavedGameVersion v;
      v.playerId = signIn_.PlayerId();
      v.name = open->second.name;
      v.parentVersion = open->second.version;
      v.description = update.description;
      v.playedTimeMs = update.playedTimeMs;
      v.data = data;
      db_.WriteVersion(v);
      openGames_.erase(open);
    } catch (const DbFailure& e) {
      status = ServicesStatus::Failure(e.status());
      Trace(std::string("saved game not written: ") + e.what());
    }
  }
  post_([done, status] { done(status); });
}

void EmbeddedGameServices::ReadData(const platform::SavedGameHandle& handle, ReadCallback done) {
  ServicesStatus status = SavedGamesReady();
  const auto open = openGames_.find(handle.id);
  if (status.ok() && open == openGames_.end()) status = ServicesStatus::Failure("BadHandle");
  platform::Bytes data;
  if (status.ok() && open->second.version != 0) {
    try {
      const auto v = db_.Version(signIn_.PlayerId(), open->second.name, open->second.version);
      if (v) data = v->data;
    } catch (const DbFailure& e) {
      status = ServicesStatus::Failure(e.status());
      Trace(std::string("saved game not read: ") + e.what());
    }
  }
  post_([done, status, data] { done(status, data); });
}

void EmbeddedGameServices::Trace(const std::string& line) const {
  if (config_.debugLog) platform::ConsoleWrite("[services] " + line);
}

std::string SuggestedPlayerName() {
  std::string name;
  const char* user = std::getenv("USER");
  for (const char* c = user ? user : ""; *c && name.size() < 16; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
  }
  return name.empty() ? "PLAYER" : name;
}

std::string NewPlayerId() {
  std::random_device entropy;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id = "p";
  for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(entropy)];
  return id;
}

std::string GroupedNumber(std::int64_t value) {
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace services
