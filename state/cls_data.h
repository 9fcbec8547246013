// The global state record of the game and the plain records it holds. Every
// field is class-wide: components of every screen read and assign them directly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

// One game's figures: the game in progress, the totals kept across games, or the
// undo snapshot, depending on the instance.
struct GamePlayInfoS {
  double Score_ = 0;
  double Money_ = 0;
  std::int32_t MaxValue_ = 0;
  std::int32_t ItemUse1_ = 0;
  std::int32_t ItemUse2_ = 0;
  std::int32_t ItemUse3_ = 0;
  std::int32_t ItemUse4_ = 0;
  std::int32_t RestCnt_ = 0;

  constexpr GamePlayInfoS() = default;
  // Takes the eight figures in field order.
  constexpr GamePlayInfoS(double score, double money, std::int32_t max_value,
                          std::int32_t item_use1, std::int32_t item_use2, std::int32_t item_use3,
                          std::int32_t item_use4, std::int32_t rest_cnt)
      : Score_(score),
        Money_(money),
        MaxValue_(max_value),
        ItemUse1_(item_use1),
        ItemUse2_(item_use2),
        ItemUse3_(item_use3),
        ItemUse4_(item_use4),
        RestCnt_(rest_cnt) {}
  friend bool operator==(const GamePlayInfoS&, const GamePlayInfoS&) = default;
};

// Play settings; LangSelect is 0 for English and 1 for Korean.
struct PlaySettingStru {
  bool FirstGame = false;
  bool TestMode = false;
  bool IsGameCompleted = false;
  bool IsTutorialMode = false;
  bool IsUseTurningFource = false;
  std::int32_t LangSelect = 0;
  std::int32_t JoyPos = 0;

  constexpr PlaySettingStru() = default;
  // Takes the values in field order.
  constexpr PlaySettingStru(bool first_game, bool test_mode, bool is_game_completed,
                            bool is_tutorial_mode, bool is_use_turning_fource,
                            std::int32_t lang_select, std::int32_t joy_pos)
      : FirstGame(first_game),
        TestMode(test_mode),
        IsGameCompleted(is_game_completed),
        IsTutorialMode(is_tutorial_mode),
        IsUseTurningFource(is_use_turning_fource),
        LangSelect(lang_select),
        JoyPos(joy_pos) {}
  friend bool operator==(const PlaySettingStru&, const PlaySettingStru&) = default;
};

// Sound settings; the volumes are 0, 50 or 100.
struct SoundSettingStru {
  bool SoundEffect = false;
  bool BgmEffect = false;
  float SoundVolume = 0;
  float BgmVolume = 0;
  std::int32_t GameSpeed = 0;

  constexpr SoundSettingStru() = default;
  // Takes the values in field order.
  constexpr SoundSettingStru(bool sound_effect, bool bgm_effect, float sound_volume,
                             float bgm_volume, std::int32_t game_speed)
      : SoundEffect(sound_effect),
        BgmEffect(bgm_effect),
        SoundVolume(sound_volume),
        BgmVolume(bgm_volume),
        GameSpeed(game_speed) {}
  friend bool operator==(const SoundSettingStru&, const SoundSettingStru&) = default;
};

// One row of the local ranking; a row with Score 0 is empty.
struct GameRankInfo {
  double RescueCnt = 0;
  double Score = 0;
  std::int32_t MaxValue_ = 0;
  bool CurrPlay = false;
  // Local date and time the row was last written.
  platform::DateTime WDate;
  // The 64-bit date word (ticks and kind bits) this row was read with. The writer
  // stores it back unchanged while WDate still shows its date, so that another
  // writer's kind and sub-millisecond ticks survive a load and save; once WDate is
  // assigned a new date, the word no longer matches and WDate is written as local
  // time.
  std::optional<std::uint64_t> WDateStored;

  constexpr GameRankInfo() = default;
  // Takes the values in field order.
  constexpr GameRankInfo(double rescue_cnt, double score, std::int32_t max_value, bool curr_play,
                         const platform::DateTime& w_date)
      : RescueCnt(rescue_cnt),
        Score(score),
        MaxValue_(max_value),
        CurrPlay(curr_play),
        WDate(w_date) {}
  friend bool operator==(const GameRankInfo&, const GameRankInfo&) = default;
};

// One reward-timer slot; times in seconds, SDate absent (null) except in slot 0.
struct ADInfoStru {
  std::int32_t Kind_ = 0;
  float timeStd_ = 0;
  float timeRest_ = 0;
  std::optional<std::string> SDate;

  ADInfoStru() = default;
  // Takes the values in field order.
  ADInfoStru(std::int32_t kind, float time_std, float time_rest, std::optional<std::string> s_date)
      : Kind_(kind), timeStd_(time_std), timeRest_(time_rest), SDate(std::move(s_date)) {}
  friend bool operator==(const ADInfoStru&, const ADInfoStru&) = default;
};

// One square of a board snapshot, as saved in the board file; Value_ 0 is empty.
struct BaseCellData {
  std::int32_t BaseCellidx_ = 0;
  std::int32_t Value_ = 0;
  std::int32_t row_ = 0;
  std::int32_t col_ = 0;

  constexpr BaseCellData() = default;
  // Takes the column before the row, unlike the field order.
  constexpr BaseCellData(std::int32_t idx, std::int32_t value, std::int32_t col, std::int32_t row)
      : BaseCellidx_(idx), Value_(value), row_(row), col_(col) {}
  // A field-by-field copy.
  constexpr BaseCellData ShallowCopy() const { return *this; }
  friend bool operator==(const BaseCellData&, const BaseCellData&) = default;
};

// The 36 squares of a board snapshot by square index (row * 6 + col).
using BoardSnapshot = std::array<BaseCellData, 36>;

// The global state record: class-wide fields only, at their class defaults from
// process start, never reset as a whole by the game (state/cls_data_fields.h
// lists the fields, and resets them for tests). The saved records' fields are
// listed for every file in state/record_tables.h.
// Every field without a text in it is constant-initialised; the others start at
// their defaults before main in any case, but not every standard library's string
// can be constinit.
class ClsData {
 public:
  ClsData() = delete;

  static constexpr std::int32_t G_PlayCols = 6;
  static constexpr std::int32_t G_PlayRows = 6;

  // Which cloud popup is open.
  inline static constinit std::int32_t G_CloudFlag = 0;
  // Step of the running cloud operation.
  inline static constinit std::int32_t G_CloudFlagSub = 0;
  // Last status text of the online services.
  inline static std::string G_msg;
  // Status line of the play screen ("Moving", "Click Cell").
  inline static std::string G_PlayMsg;
  // Top-score leaderboard value as last read or reported.
  inline static constinit double G_leaderboard_score = 0;
  // Top-number leaderboard value as last read or reported.
  inline static constinit double G_leaderboard_topnumber = 0;
  // Version check state; start taps wait while it is true.
  inline static constinit bool VerFlag = true;
  // Kind of version notice.
  inline static constinit std::int32_t VerKind = 0;
  // Screen width in pixels, replaced by each screen when it starts.
  inline static constinit float G_ScreenW = 1440;
  // Screen height in pixels, likewise.
  inline static constinit float G_ScreenH = 2560;
  // Console output switch of the error log.
  inline static constinit bool IsShowDebug = true;
  // Index of the tile tapped last, waiting to become the merge target; -1 when none.
  inline static constinit std::int32_t G_TapCell = -1;
  // Id of the signed-in player.
  inline static std::string G_UserID;
  // Play settings.
  inline static constinit PlaySettingStru PlaySetting{true, false, false, false, false, 0, 0};
  // Sound settings.
  inline static constinit SoundSettingStru SoundSetting;
  // The game in progress.
  inline static constinit GamePlayInfoS GamePlayCurr;
  // The totals kept across games.
  inline static constinit GamePlayInfoS GamePlayTotal;
  // The local ranking, best first; never resized.
  inline static constinit std::array<GameRankInfo, 10> GameRankCurr;
  // The reward timers; never resized.
  inline static std::array<ADInfoStru, 5> ADInfo;
  // Console threshold of the error log.
  inline static constinit std::int32_t G_LogLevel = 3;
  // The save directory: the app's private data directory followed by "/Data".
  inline static std::string G_RootPAthpersistentDataPath;
  // The active language table, 26 rows once a language component has loaded.
  inline static std::vector<std::string> G_Lang_S;
};
