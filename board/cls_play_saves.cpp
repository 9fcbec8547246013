// The game-in-progress files: the board snapshot and the current game's figures.
#include <stdexcept>
#include <string>

#include "board/cls_play.h"
#include "state/log_mgr.h"
#include "state/save_files.h"

// Carries the game in progress between memory and its two files, one for the board and one for the
// figures. Saving rebuilds the snapshot from the live values first. Loading checks what was read,
// and a loaded board stays in the snapshot until SetPlayData shows it.
BoardSnapshot ClsPlay::SnapshotOf(const board::Values& values) {
  BoardSnapshot snapshot{};
  // With six columns, index 8 becomes column 2, row 1.
  for (int i = 0; i < kCells; ++i) snapshot[i] = BaseCellData(i, values[i], i % kCols, i / kCols);
  return snapshot;
}

void ClsPlay::SetBaseCellData_() {
  CatchAll("ClsPlay::SetBaseCellData_=", [&] { BaseCellData_ = SnapshotOf(values_); });
}

void ClsPlay::FileBaseCellDataSave() {
  SetBaseCellData_();
  save_files::FileBaseCellDataSave(BaseCellData_);
}

void ClsPlay::FileBaseCellDataLoad() {
  // Checked as a copy: one refused value throws before the assignment below, so BaseCellData_
  // keeps its former content.
  BoardSnapshot loaded = BaseCellData_;
  save_files::FileBaseCellDataLoad(loaded);
  CatchAll("ClsPlay::FileGamePlayDataLoad=", [&] {
    for (const BaseCellData& entry : loaded) {
      if (!board::IsLoadableValue(entry.Value_))
        throw std::out_of_range("the board holds the tile value " + std::to_string(entry.Value_) +
                                save_files::KeepUnreadable(save_files::kBaseCellDataFile));
    }
    BaseCellData_ = loaded;
  });
}

void ClsPlay::FileGamePlayCurrSave() {
  save_files::FileGamePlayCurrSave();
}

void ClsPlay::FileGamePlayCurrLoad() {
  save_files::FileGamePlayCurrLoad();
  CatchAll("ClsPlay::FileGamePlayInfoLoad=", [&] {
    // Copied because the reset below overwrites GamePlayCurr, while the message must still report
    // the refused figures.
    const GamePlayInfoS loaded = ClsData::GamePlayCurr;
    if (board::IsLoadableValue(loaded.MaxValue_) && loaded.RestCnt_ >= 0 &&
        loaded.RestCnt_ <= board::kTapsMax)
      return;
    // The reset comes before the throw, which leaves the lambda.
    InitGamePlayCurr();
    throw std::out_of_range("the game holds the best tile " + std::to_string(loaded.MaxValue_) +
                            " and " + std::to_string(loaded.RestCnt_) + " taps left" +
                            save_files::KeepUnreadable(save_files::kGamePlayCurrFile));
  });
}

void ClsPlay::SaveLastGameInProgress() {
  if (ClsPlay* live = instance) {
    live->FileBaseCellDataSave();
    live->FileGamePlayCurrSave();
    return;
  }
  // Without a live engine the board comes from lastEndedBoard_; the figures are static in ClsData
  // and outlast the screen.
  if (!lastEndedBoard_) return;
  save_files::FileBaseCellDataSave(SnapshotOf(*lastEndedBoard_));
  save_files::FileGamePlayCurrSave();
}
