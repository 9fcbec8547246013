// The taps-left display, the end of a game and the local ranking.
#include "board/cls_play.h"
#include "board/play_hooks.h"
#include "platform/clock.h"
#include "sound/cls_sound_manager.h"
#include "sound/sound_bank.h"
#include "state/cls_game_com.h"
#include "state/log_mgr.h"
#include "state/save_files.h"

void ClsPlay::SetRestCntImage() {
  for (int k = 0; k < kTapsMax; ++k) {
    if (ImgRestCnt[k]) ImgRestCnt[k]->SetActive(ClsData::GamePlayCurr.RestCnt_ > k);
  }
}

void ClsPlay::RescueGameOver() {
  PlayState_ = PlayState::IsEnd;
  ClsSoundManager::Play(sound::kClipGameOver);
  if (PlayDisplayHook* display = PlayDisplayHook::current()) {
    display->ShowPopupGameOver(ClsData::GamePlayCurr.Score_, ClsData::GamePlayCurr.MaxValue_);
  }
  FileGamePlayInfoDelete();
  InitPlayData();
}

void ClsPlay::FileGamePlayInfoDelete() {
  CatchAll("ClsPlay::FileGamePlayInfoDelete Error =", [&] {
    RaiseBestFigures();
    // Every step can be stopped by a kill, after which the saved game resumes and
    // ends again; each one run twice still books the game once. The game takes
    // its row as the game in progress (a second pass finds that row), the best
    // figures are stored, the game in progress is removed, and only then does
    // its row stand as a finished game.
    GameScoreDataCheck(false);
    ClsGameCom::FileGamePlayTotalSave();
    save_files::DeleteBaseCellDataFile();
    if (!save_files::DeleteGamePlayCurrFile()) return;
    FinishRankRows();
  });
}

void ClsPlay::FinishRankRows() {
  bool finished = false;
  for (GameRankInfo& row : ClsData::GameRankCurr) {
    finished = finished || row.CurrPlay;
    row.CurrPlay = false;
  }
  if (finished) ClsGameCom::FileRankSave();
}

void ClsPlay::RaiseBestFigures() {
  GamePlayInfoS& total = ClsData::GamePlayTotal;
  const GamePlayInfoS& game = ClsData::GamePlayCurr;
  if (game.Score_ > total.Score_) total.Score_ = game.Score_;
  if (game.MaxValue_ > total.MaxValue_) total.MaxValue_ = game.MaxValue_;
}

void ClsPlay::GameScoreDataCheck(bool isPlayEnd) {
  CatchAll("ClsPlay::GameScoreDataCheck Error=", [&] {
    if (ClsData::GamePlayCurr.Score_ < 2) return;
    const bool written = GameScoreDataCheckSub(isPlayEnd);
    if (!written && !isPlayEnd) return;
    if (!written) {
      for (GameRankInfo& row : ClsData::GameRankCurr) {
        if (row.Score > 2) row.CurrPlay = false;
      }
    }
    ClsGameCom::FileRankSave();
  });
}

bool ClsPlay::GameScoreDataCheckSub(bool isPlayEnd) {
  try {
    auto& rows = ClsData::GameRankCurr;
    const double score = ClsData::GamePlayCurr.Score_;
    const int count = static_cast<int>(rows.size());
    int current = -1;
    for (int r = 0; r < count && current < 0; ++r) {
      if (rows[r].CurrPlay) current = r;
    }
    if (current < 0) {
      for (int k = 0; k < count; ++k) {
        if (rows[k].Score == 0) {
          WriteRankRow(k, isPlayEnd);
          return true;
        }
        if (rows[k].Score < score) {
          if (k < count - 1) GameScoreDataDown(k);
          WriteRankRow(k, isPlayEnd);
          return true;
        }
      }
      return false;
    }
    if (score <= rows[current].Score) return false;
    WriteRankRow(current, isPlayEnd);
    for (int c = current; c > 0 && rows[c - 1].Score < score; --c) {
      std::swap(rows[c - 1], rows[c]);
    }
    return true;
  } catch (const std::exception& e) {
    LogFailure("ClsPlay::GameScoreDataCheckSub Error=", e);
    return false;
  }
}

void ClsPlay::WriteRankRow(int row, bool isPlayEnd) {
  GameRankInfo& rank = ClsData::GameRankCurr[row];
  rank.Score = ClsData::GamePlayCurr.Score_;
  rank.MaxValue_ = ClsData::GamePlayCurr.MaxValue_;
  rank.WDate = platform::Now();
  rank.CurrPlay = !isPlayEnd;
}

void ClsPlay::GameScoreDataDown(int sIdx) {
  auto& rows = ClsData::GameRankCurr;
  for (int i = static_cast<int>(rows.size()) - 2; i >= sIdx; --i) {
    if (rows[i].Score <= 0) continue;
    rows[i + 1] = rows[i];
    rows[i + 1].CurrPlay = false;
  }
}
