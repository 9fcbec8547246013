/*
 * Sets up the board on screen, then resumes the saved game or deals a new one. values_ holds the
 * tile values: PutBoard replaces them all, redraws every square and updates the hint. The game's
 * figures live in ClsData's records; CurrentFigures copies them into the form the board rules
 * take, and StoreFigures writes the result back. Awake must have loaded the palette and found the
 * nodes before Start, which in turn builds the tiles before PlayGameStart puts values on them.
 * Score, item and popup displays are reached through hooks, and a refresh does nothing while its
 * hook is absent.
 */
#include "board/cls_play.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/base_cell.h"
#include "board/play_hooks.h"
#include "board_view/act_cell.h"
#include "board_view/floating_label.h"
#include "board_view/hint_ring.h"
#include "board_view/particle_burst.h"
#include "board_view/tile_motion.h"
#include "engine/engine.h"
#include "engine/palette.h"
#include "platform/system.h"
#include "state/log_mgr.h"
#include "state/record_bounds.h"
#include "state/save_files.h"

namespace {

// Template names of the screen data, unless its props name others.
std::string TemplateName(const nlohmann::json& props, const char* key, const char* fallback) {
  return props.value(key, std::string(fallback));
}

}  // namespace

void ClsPlay::Awake() {
  if (!ClaimInstance()) return;
  CatchAll("ClsPlay::Awake error=", [] { save_files::SetSaveDirectory(); });
  FindObjects();
  for (const auto& colour : props().value("colors_", nlohmann::json::array())) {
    colors_.push_back(engine::ResolveColor(colour.get<std::string>()));
  }
  // The last listed colour gets no entry: 21 colours make a cycle of 20. Comparing k + 1 with the
  // size also keeps an empty list from wrapping the unsigned bound, as size() - 1 would.
  for (std::size_t k = 0; k + 1 < colors_.size(); ++k)
    tileColours_.push_back(ColoursOn(colors_[k]));
  // Taken before the table is extended below, since CycledColoursOf needs the length of the
  // palette's cycle and not that of the repeated table.
  colourCycle_ = static_cast<int>(tileColours_.size());
  // The cycle repeated, so that the values a game reaches find their colours
  // by index.
  for (int value = colourCycle_; colourCycle_ > 0 && value < kDirectColours; ++value)
    tileColours_.push_back(tileColours_[value - colourCycle_]);
}

void ClsPlay::FindObjects() {
  TransParent = FindObject("TransParent");
  if (engine::Node* sparks = FindObject("BoardSparks")) {
    BoardSparks = sparks->GetComponent<ParticleBurst>();
  }
  if (engine::Node* ring = FindObject("HintRing")) FirstGameHint = ring->GetComponent<HintRing>();
  BtnUndo = FindObject("BtnUndo");
  for (int k = 0; k < kTapsMax; ++k) ImgRestCnt[k] = FindObject(fmt::format("ImgRestCnt{}", k));
}

void ClsPlay::Start() {
  BtnUndo->SetActive(false);
  SameActCell.clear();
  BaseCellData_ = BoardSnapshot{};
  ClsData::GamePlayCurr = GamePlayInfoS(0, 0, 0, 2, 2, 2, 2, kTapsMax);
  GamePlayTemp = ClsData::GamePlayCurr;
  CreateBaseCell();
  PlayGameStart();
  RefreshItemTexts();
}

void ClsPlay::OnDestroy() {
  // The check keeps an object that is not the current instance from overwriting the board kept
  // from the last game.
  if (instance == this) lastEndedBoard_ = values_;
}

void ClsPlay::CreateBaseCell() {
  BuildTiles();
  BuildPools();
}

void ClsPlay::BuildTiles() {
  const std::string tile = TemplateName(props(), "PfbBaseCell", "PfbBaseCell");
  // k counts along each row from row 0, so it equals row * 6 + col, the index board::Values uses.
  // Column 3 of row 2 is square 15, and its node is named BaseCell150302.
  for (int row = 0, k = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col, ++k) {
      const std::string name = fmt::format("BaseCell{:02}{:02}{:02}", k, col, row);
      engine::Node* node = engine().Instantiate(tile, *TransParent, name);
      node->SetLocalScale({1, 1});
      BaseCell* cell = node->GetComponent<BaseCell>();
      BaseCellScript[k] = cell;
      if (cell->motion_) cell->motion_->JoinPool(tileMotions_, k);
      cell->SetBaseCellDataFirstInit(k, col, row, SquarePosition(col, row));
      node->SetActive(true);
    }
  }
}

void ClsPlay::BuildPools() {
  BuildPool(
      ActCellScript, shownActCells_, TemplateName(props(), "PfbActCell", "PfbActCell"),
      [](int i) { return fmt::format("ActCell{:02}", i); },
      [](ActCell& cell, int i) { cell.ActCellDataFirstInit(i); });
  BuildPool(
      AddScoreScript, shownAddScores_, TemplateName(props(), "PfbAddScore", "PfbAddScore"),
      [](int i) { return fmt::format("AddScore{:02}", i); },
      [](AddScore& label, int) { label.AddScoreInit(); });
  BuildPool(
      AddMoneyScript, shownAddCoins_, TemplateName(props(), "PfbAddCoin", "PfbAddCoin"),
      [](int i) { return fmt::format("AddCoin{}", i); },
      [](AddMoney& label, int) { label.AddMoneyInit(); });
}

// Makes all the views of a pool up front and leaves them inactive, so that showing an effect needs
// no new node. Index i means the same view in the array and in `shown`.
template <class View, std::size_t N, class Name, class Init>
void ClsPlay::BuildPool(std::array<View*, N>& pool, ViewPool& shown,
                        const std::string& templateName, Name name, Init init) {
  static_assert(N <= ViewPool::kMaxViews);
  for (int i = 0; i < static_cast<int>(N); ++i) {
    engine::Node* node = engine().Instantiate(templateName, *TransParent, name(i));
    node->SetLocalScale({1, 1});
    pool[i] = node->GetComponent<View>();
    pool[i]->JoinPool(shown, i);
    init(*pool[i], i);
    node->SetActive(false);
  }
}

void ClsPlay::PlayGameStart() {
  CatchAll("ClsPlay::PlayGameStart error=", [&] {
    FileBaseCellDataLoad();
    FileGamePlayCurrLoad();
    PlayState_ = PlayState::IsPlay;
    SetRestCntImage();
    // The score decides whether there is a game to resume. The smallest merge, three tiles of 1,
    // already pays 2 + 2 + 6 = 10, so a game scoring 2 or less has no merge to lose and is dealt
    // afresh.
    if (ClsData::GamePlayCurr.Score_ > 2) {
      ResumeGame();
      return;
    }
    // A row still marked as the game in progress belongs to a game whose files
    // are gone (a kill or a failed write at its end): it stands as finished
    // rather than taking this new game's score.
    FinishRankRows();
    InitPlayData();
    RefreshScores();
    PlayStartTurn();
  });
}

void ClsPlay::ResumeGame() {
  SetPlayData();
  RefreshScores();
  ClsData::G_PlayMsg = kIdleStatus;
  RefreshItemTexts();
  // A game saved during its last tap's turn has no tap left and may hold a group
  // not merged yet: one settling turn merges it and ends the game unless a merge
  // gives a tap back. Without it the game could never end.
  if (board::IsOver(CurrentFigures())) PlayStartTurn();
}

void ClsPlay::InitGamePlayCurr() {
  save_files::InitGamePlayCurr();
}

void ClsPlay::InitPlayData() {
  CatchAll("ClsPlay::InitPlayData error=", [&] {
    SameActCell.clear();
    BaseCellData_ = BoardSnapshot{};
    undoBoard_.reset();
    // Comes before the deal because GetNextValue takes its range from the record's MaxValue_.
    InitGamePlayCurr();
    board::Values fresh;
    for (std::int32_t& value : fresh) value = GetNextValue();
    PutBoard(fresh);
  });
}

void ClsPlay::SetPlayData() {
  SameActCell.clear();
  board::Values resumed;
  for (int idx = 0; idx < kCells; ++idx) {
    BaseCellData& entry = BaseCellData_[idx];
    // A saved 0 is a hole. It is filled from the range of the loaded best tile (12 gives 2 to 8)
    // and written back to the entry, so that the saved cells and values_ start out equal.
    if (entry.Value_ == 0) entry.Value_ = GetNextValue();
    resumed[idx] = entry.Value_;
  }
  PutBoard(resumed);
}

void ClsPlay::PutBoard(const board::Values& values) {
  values_ = values;
  ShowSquares(board::kAllSquares);
  RefreshHint();
}

void ClsPlay::BeginFirstGameHint() {
  hintLasts_ = true;
  RefreshHint();
}

void ClsPlay::RefreshHint() {
  if (!FirstGameHint) return;
  const bool waiting = !IsPlayMoving && PlayState_ == PlayState::IsPlay;
  // GroupMakingTap may run a group search for each of the 36 squares, so it is called only when a
  // hint is wanted and the board is at rest. Its own -1, when no tap makes a group, hides the ring
  // as well.
  const int square = hintLasts_ && waiting ? board::GroupMakingTap(values_) : -1;
  if (square < 0) {
    FirstGameHint->Hide();
    return;
  }
  FirstGameHint->Show(Cell(square)._LocalPosition());
  hintSeen_ = true;
}

int ClsPlay::GetNextValue() const {
  const board::Range range = board::NewTileRange(ClsData::GamePlayCurr.MaxValue_);
  return platform::RandomRange(range.low, range.high);
}

bool ClsPlay::BaseCellIdxGetColRow(int idx, int& col_, int& row_) const {
  try {
    // Thrown to be caught just below, so that a bad index is logged and leaves both outputs at -1.
    // Index 15 gives row 2, column 3; 36 is refused.
    if (idx < 0 || idx >= kCells) throw std::out_of_range(fmt::format("no square {}", idx));
    row_ = idx / kCols;
    col_ = idx % kCols;
    return true;
  } catch (const std::exception& e) {
    LogFailure("ClsPlay::BaseCellIdxGetColRow error=", e);
    col_ = row_ = -1;
    return false;
  }
}

engine::Color ClsPlay::Getcolors_(int idx_) const {
  return TileColoursOf(idx_).face;
}

const TileColours& ClsPlay::CycledColoursOf(int value) const {
  // Static because the function returns a reference.
  static const TileColours kWithoutPalette = ColoursOn({200, 200, 200, 255});
  if (colourCycle_ == 0) return kWithoutPalette;
  // The remainder keeps the sign of `value`: with a cycle of 20, -1 gives -1, which the next line
  // turns into entry 19.
  const int entry = value % colourCycle_;
  return tileColours_[entry < 0 ? entry + colourCycle_ : entry];
}

board::Figures ClsPlay::CurrentFigures() const {
  const GamePlayInfoS& game = ClsData::GamePlayCurr;
  // Filled by position, so the order must follow the fields of board::Figures. The result is a
  // copy: what the rules change in it reaches the game only through StoreFigures.
  return {game.Score_,        game.MaxValue_, game.RestCnt_, ClsData::GamePlayTotal.Money_,
          ClsData::G_TapCell, SameMergeCnt};
}

void ClsPlay::StoreFigures(const board::Figures& figures) {
  GamePlayInfoS& game = ClsData::GamePlayCurr;
  // Scores and gems stop at their bound, so that every saved file stays one a
  // game can write.
  game.Score_ = std::min(figures.score, record_bounds::kMaxAmount);
  game.MaxValue_ = figures.maxValue;
  game.RestCnt_ = figures.tapsLeft;
  ClsData::GamePlayTotal.Money_ = std::min(figures.gems, record_bounds::kMaxAmount);
  ClsData::G_TapCell = figures.tapCell;
  SameMergeCnt = figures.mergeCount;
}

engine::Vec2 ClsPlay::SquarePosition(int col, int row) const {
  return {static_cast<float>(x_base + x_width * col), static_cast<float>(y_base + y_height * row)};
}

void ClsPlay::RefreshItemTexts() const {
  if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetBonusText();
}

void ClsPlay::ShowPlayMessage(const std::string& message) const {
  // Stored even when no hook is there to show it, so the current message can still be read from
  // ClsData.
  ClsData::G_PlayMsg = message;
  if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetPlayMsgText();
}

void ClsPlay::RefreshScores() const {
  if (PlayDisplayHook* display = PlayDisplayHook::current()) display->GamePlayScoreWrite();
}

void ClsPlay::ClosePopup() const {
  if (ItemPopupHook* popup = ItemPopupHook::current()) popup->BonusPopUpCloseClick();
}

void ClsPlay::RefreshTapsLeft() {
  // Taps left appear both as images and as text; refreshing them together keeps the two in step.
  SetRestCntImage();
  if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetRestCntText();
}

void ClsPlay::RefreshMoney() const {
  if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetPlayMoneyText();
}
