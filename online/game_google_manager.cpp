/*
 * Connects the game's records to the game-services client. Once the client is activated, sign-in,
 * loads and reports go out as requests, and their completions write the results into ClsData. The
 * two leaderboard values held there decide whether a report is sent: a load or a successful report
 * sets them, and SignOut puts them back to 0. A load can also raise the local bests, so data flows
 * both ways. Operations need an activated client first, which googleLogin and ShowLeaderboardUI
 * try to obtain again when it is off.
 */
#include "online/game_google_manager.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/engine.h"
#include "platform/float_text.h"
#include "platform/settings.h"
#include "play_screen/cls_item_text.h"
#include "state/cls_data.h"
#include "state/log_mgr.h"
#include "state/outside_text.h"

namespace {

constexpr const char* kNotUserId = "Not UserID";

void ShowUserId() {
  if (ClsItemText::instance) ClsItemText::instance->SetUseridText();
}

// Runs a manager operation by name under the catch-all.
template <class F>
void Guarded(const char* operation, F&& body) {
  CatchAll(std::string("GameGoogleManager::") + operation + " Error=", body);
}

// The same for a completion, which may arrive after the manager has gone.
template <class F>
auto WhenManagerLives(const char* operation, F body) {
  // The completion keeps `operation` as a bare pointer, so callers must pass text that outlives
  // the request, as the string literals here do. The instance check comes first because some
  // bodies dereference `instance`.
  return [operation, body](auto&&... args) {
    if (!GameGoogleManager::instance) return;
    Guarded(operation, [&] { body(args...); });
  };
}

// Clamps before the cast, because converting an out-of-range double to an integer is undefined.
// 3000000000 gives 2147483647, NaN gives 0, and a fraction is cut off: 12.9 gives 12.
std::int32_t ToInt32(double value) {
  if (std::isnan(value)) return 0;
  const double clamped = std::clamp<double>(value, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(clamped);
}

// The value of the player's own entry; 0 without one; nothing when it does not read.
std::optional<double> PlayerValue(const std::vector<platform::LeaderboardEntry>& entries) {
  platform::GameServices* client = GameGoogleManager::Client();
  const std::string playerId = client ? client->LocalPlayerId() : "";
  for (const platform::LeaderboardEntry& entry : entries) {
    if (entry.userId != playerId) continue;
    double value = 0;
    // An unreadable value returns nothing instead of 0, so the loads leave both the known value
    // and the local best as they were.
    if (!ReadFormattedValue(entry.formattedValue, value)) return std::nullopt;
    return value;
  }
  // A player without an entry counts as 0, so a local best above 0 can then be reported.
  return 0.0;
}

}  // namespace

void GameGoogleManager::Awake() {
  // A component that does not get the instance slot stops here: its node is not kept across
  // screens and it does not serve the menu's hook.
  if (!ClaimInstance()) return;
  engine().DontDestroyOnLoad(node());
  Serve();
}

platform::GameServices* GameGoogleManager::Client() {
  // An installed client that has not been activated counts as none, so callers need a single null
  // check.
  return instance && instance->activated_ ? platform::GameServicesClient() : nullptr;
}

bool GameGoogleManager::IsSignedIn() {
  platform::GameServices* client = Client();
  return client && client->IsAuthenticated();
}

std::string GameGoogleManager::TopScoreBoard() {
  return platform::SettingOr("leaderboard_top_score", "top_score");
}

std::string GameGoogleManager::TopNumberBoard() {
  return platform::SettingOr("leaderboard_top_number", "top_number");
}

void GameGoogleManager::activePlayGame() {
  Guarded("activePlayGame", [this] {
    platform::GameServices* client = platform::GameServicesClient();
    // Thrown before activated_ is set, so a later SwitchOnAgain makes another attempt.
    if (!client) throw std::runtime_error("no game-services client is installed");
    try {
      client->Activate({.enableSavedGames = true, .debugLog = true});
    } catch (const std::exception& e) {
      // The notice's lambda owns a copy of the text, since `e` does not outlive this handler.
      const std::string reason = e.what();
      engine().ShowNotice([reason] { return ServicesOffNotice(reason); });
      // Rethrown so that Guarded handles the failure too and the line setting activated_ is not
      // reached.
      throw;
    }
    activated_ = true;
  });
}

void GameGoogleManager::SwitchOnAgain() {
  if (!activated_) activePlayGame();
}

void GameGoogleManager::googleLogin() {
  Guarded("googleLogin", [this] {
    SwitchOnAgain();
    platform::GameServices* client = Client();
    // A failed switch-on leaves activated_ false, so Client() gives nullptr and the sign-in ends
    // here.
    if (!client) throw std::runtime_error("the game-services client is not activated");
    client->Authenticate(
        WhenManagerLives("OnAuthenticated", [](bool success, const std::string& error) {
          if (success) {
            ClsData::G_UserID = Client()->LocalPlayerName();
            // This only requests the value. If the answer comes later, the two reports below still
            // compare with the values known now, which are 0 after a sign-out.
            instance->LoadLeaderBoardScore();
            instance->ReportLeaderBoardScore();
            instance->ReportLeaderBoardTopNumber();
          } else {
            ClsData::G_UserID = kNotUserId;
            instance->NoteSignInFailure(error);
          }
          ShowUserId();
        }));
  });
}

void GameGoogleManager::checkLogon() {
  Guarded("checkLogon", [this] {
    // The cancelled flag is never cleared, so after one cancelled prompt this call does nothing
    // more, while googleLogin and ShowLeaderboardUI can still prompt.
    if (!IsSignedIn() && !signInCancelled_) googleLogin();
  });
}

void GameGoogleManager::NoteSignInFailure(const std::string& error) {
  // Other errors leave the flag alone, so checkLogon may ask again after them.
  if (error == platform::GameServices::kSignInCancelled) signInCancelled_ = true;
}

void GameGoogleManager::SignOut() {
  Guarded("SignOut", [] {
    // Without a client there is nobody to sign out, but the id and the known values below are
    // still reset.
    if (platform::GameServices* client = Client()) client->SignOut();
    ClsData::G_UserID = kNotUserId;
    // The values known on the leaderboards were the signed-out player's.
    ClsData::G_leaderboard_score = 0;
    ClsData::G_leaderboard_topnumber = 0;
    ShowUserId();
  });
}

void GameGoogleManager::LoadLeaderBoardScore() {
  Guarded("LoadLeaderBoardScore", [] {
    platform::GameServices* client = Client();
    if (!client) return;
    client->LoadScores(TopScoreBoard(),
                       WhenManagerLives("OnLeaderBoardScoreLoaded", [](const auto& entries) {
                         const std::optional<double> value = PlayerValue(entries);
                         if (!value) return;
                         ClsData::G_leaderboard_score = *value;
                         // The local best only ever rises here: a loaded 2500 replaces a local
                         // 1800, while a loaded 1200 leaves the 1800 in place to be reported.
                         if (ClsData::G_leaderboard_score > ClsData::GamePlayTotal.Score_) {
                           ClsData::GamePlayTotal.Score_ = ClsData::G_leaderboard_score;
                         }
                       }));
  });
}

void GameGoogleManager::LoadLeaderBoardTopNumber() {
  Guarded("LoadLeaderBoardTopNumber", [] {
    platform::GameServices* client = Client();
    if (!client) return;
    client->LoadScores(
        TopNumberBoard(), WhenManagerLives("OnLeaderBoardTopNumberLoaded", [](const auto& entries) {
          const std::optional<double> value = PlayerValue(entries);
          if (!value) return;
          ClsData::G_leaderboard_topnumber = *value;
          if (ClsData::G_leaderboard_topnumber > ClsData::GamePlayTotal.MaxValue_) {
            // The known value keeps the loaded number, while the local best takes it through
            // ToInt32, which limits it to the 32-bit range.
            ClsData::GamePlayTotal.MaxValue_ = ToInt32(ClsData::G_leaderboard_topnumber);
          }
        }));
  });
}

void GameGoogleManager::LoadLeaderBoard() {
  LoadLeaderBoardScore();
  LoadLeaderBoardTopNumber();
}

void GameGoogleManager::ReportLeaderBoardScore() {
  Guarded("ReportLeaderBoardScore", [] {
    const double s = ClsData::GamePlayTotal.Score_;
    // An equal score is not sent either: with 2500 known, 2500 stops here and 2501 goes on.
    if (ClsData::G_leaderboard_score >= s) return;
    const bool signedIn = IsSignedIn();
    // Starts G_msg afresh, for example "1200,2500,authenticated=True"; the completion appends its
    // outcome to it.
    ClsData::G_msg = PlainNumber(ClsData::G_leaderboard_score) + "," + PlainNumber(s) +
                     ",authenticated=" + (signedIn ? "True" : "False");
    if (!signedIn) return;
    // The client is given a whole number, so a score of 2500.5 is sent as 2500.
    Client()->ReportScore(RoundHalfEven(s), TopScoreBoard(),
                          WhenManagerLives("OnScoreReported", [](bool success) {
                            if (!success) {
                              ClsData::G_msg += "ReportScore Fail";
                              return;
                            }
                            ClsData::G_msg += "ReportScore Success";
                            ClsData::G_leaderboard_score = ClsData::GamePlayTotal.Score_;
                          }));
  });
}

void GameGoogleManager::ReportLeaderBoardTopNumber() {
  Guarded("ReportLeaderBoardTopNumber", [] {
    const std::int32_t m = ClsData::GamePlayTotal.MaxValue_;
    // Unlike the score report, this one leaves G_msg untouched until the answer arrives, then
    // appends to it.
    if (ClsData::G_leaderboard_topnumber >= m || !IsSignedIn()) return;
    Client()->ReportScore(m, TopNumberBoard(),
                          WhenManagerLives("OnTopNumberReported", [](bool success) {
                            if (!success) {
                              ClsData::G_msg += "Report MaxValue_ Fail";
                              return;
                            }
                            ClsData::G_msg += "Report MaxValue_ Success";
                            ClsData::G_leaderboard_topnumber = ClsData::GamePlayTotal.MaxValue_;
                          }));
  });
}

void GameGoogleManager::ReportLeaderBoard() {
  ReportLeaderBoardScore();
  ReportLeaderBoardTopNumber();
}

void GameGoogleManager::ShowLeaderboardUI() {
  Guarded("ShowLeaderboardUI", [this] {
    SwitchOnAgain();
    platform::GameServices* client = Client();
    if (!client) return;
    if (client->IsAuthenticated()) {
      client->ShowLeaderboardUI();
      return;
    }
    // Nobody is signed in at this point, so the display is opened from the completion, after the
    // reports have been requested. A failed sign-in opens nothing, and a cancelled one also
    // silences checkLogon.
    client->Authenticate(
        WhenManagerLives("OnLeaderboardSignIn", [](bool success, const std::string& error) {
          if (!success) {
            instance->NoteSignInFailure(error);
            return;
          }
          instance->ReportLeaderBoardScore();
          instance->ReportLeaderBoardTopNumber();
          if (platform::GameServices* signedIn = Client()) signedIn->ShowLeaderboardUI();
        }));
  });
}

std::string ServicesOffNotice(const std::string& reason) {
  const std::string why = OutsideText(reason, 200);
  // A LangSelect of 1 gives the Korean text; any other value gives the English one.
  if (ClsData::PlaySetting.LangSelect == 1) return "온라인 서비스를 사용할 수 없습니다.\n" + why;
  return "Online services are unavailable.\n" + why;
}

std::int64_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is the first double past the range; the lowest value is exact.
  constexpr double kLimit = 9223372036854775808.0;
  // Both limits are tested before the cast at the end, which would be undefined for a value
  // outside the range.
  if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
  const double whole = std::floor(value);
  const double fraction = value - whole;
  double rounded = whole;
  // floor leaves a fraction from 0 up to 1 for negative values too, so one test serves both signs.
  // 2.5 stays at 2, 3.5 goes to 4, and -2.5 has whole -3, which is odd, and goes to -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) rounded = whole + 1;
  if (rounded >= kLimit) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(rounded);
}

// Drops the commas, then requires the number to take up the whole text: "2,500" gives 2500, while
// "2500 pts", an empty text or an infinite value fails. Use `value` only when the result is true.
bool ReadFormattedValue(const std::string& text, double& value) {
  std::string digits;
  for (char c : text) {
    if (c != ',') digits += c;
  }
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = platform::ReadDouble(digits.data(), end, value);
  return !digits.empty() && ec == std::errc() && ptr == end && std::isfinite(value);
}

std::string PlainNumber(double value) {
  return platform::ShortestFixedText(value);
}
