// The online services manager for the whole run: switches the game-services
// client on, signs the player in on demand, keeps the two leaderboards fed with
// the best score and the best number, and opens the client's leaderboard display.
#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "menu/menu_hooks.h"
#include "platform/game_services.h"

class GameGoogleManager : public engine::Component,
                          public engine::InstanceSlot<GameGoogleManager>,
                          public OnlineServicesHook {
 public:
  void Awake() override;
  void Start() override { activePlayGame(); }

  // Configures the client with saved games and its debug log on, and activates
  // it; when that fails, the player is told in the notice band.
  void activePlayGame();
  // Asks the client to sign the local player in.
  void googleLogin();
  // Signs in when the player is not signed in, unless the player cancelled a
  // sign-in prompt earlier in this run: the ranking then asks no more.
  void checkLogon() override;
  // Signs the player out of the client; the id then reads "Not UserID" and the
  // leaderboard values known are forgotten with the player.
  void SignOut() override;
  // Loads the player's leaderboard value; a higher one raises the local best.
  void LoadLeaderBoardScore();
  void LoadLeaderBoardTopNumber();
  void LoadLeaderBoard();
  // Reports the local best when it beats the value known to be on the leaderboard.
  void ReportLeaderBoardScore();
  void ReportLeaderBoardTopNumber();
  void ReportLeaderBoard() override;
  // Opens the client's leaderboard display, signing in first when needed.
  void ShowLeaderboardUI();

  // Whether the client is on and the player is signed in.
  static bool IsSignedIn();
  // The activated client, or nullptr when switching it on failed.
  static platform::GameServices* Client();
  // The leaderboard ids of the settings.
  static std::string TopScoreBoard();
  static std::string TopNumberBoard();

 private:
  // Tries to switch a client that is off on again, as each online action does.
  void SwitchOnAgain();

  // Notes a sign-in the player cancelled.
  void NoteSignInFailure(const std::string& error);

  bool activated_ = false;
  bool signInCancelled_ = false;
};

// The notice shown when the services cannot be switched on for `reason`, in the
// chosen language.
std::string ServicesOffNotice(const std::string& reason);

// `value` rounded to the nearest 64-bit integer, halves to even, clamped to the
// range (NaN gives 0).
std::int64_t RoundHalfEven(double value);

// A leaderboard's formatted value ("2,500") read as a number; false when it is none.
bool ReadFormattedValue(const std::string& text, double& value);

// `value` as a plain decimal number ("1200", "1200.5").
std::string PlainNumber(double value);
