// The board engine of the play screen: builds the 36 tiles and the view pools,
// begins or resumes a game, runs the turn after each tap (search, merge, fall,
// refill), keeps score and the ranking, undo, items, and the game-in-progress files.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/board_model.h"
#include "board/board_types.h"
#include "board_view/tile_look.h"
#include "board_view/view_pool.h"
#include "engine/component.h"
#include "engine/geometry.h"
#include "engine/task.h"
#include "state/cls_data.h"

class BaseCell;
class ActCell;
class AddScore;
class AddMoney;
class HintRing;
class ParticleBurst;
class TileMotion;

class ClsPlay : public engine::Component, public engine::InstanceSlot<ClsPlay> {
 public:
  static constexpr int kCols = ClsData::G_PlayCols;
  static constexpr int kRows = ClsData::G_PlayRows;
  static constexpr int kCells = kCols * kRows;
  static constexpr int kActCells = 36;
  static constexpr int kScoreLabels = 20;
  static constexpr int kMoneyLabels = 5;
  static constexpr int kTapsMax = 6;
  static constexpr double kStep = 0.1;  // the pause between the visible steps of a turn
  static constexpr double kUndoPrice = 50;
  // The status line while the board waits for a tap.
  inline static const std::string kIdleStatus = "Click Cell";
  // The status line while a turn runs.
  inline static const std::string kMovingStatus = "Moving";

  engine::Node* BtnUndo = nullptr;
  GamePlayInfoS GamePlayTemp;
  engine::Node* TransParent = nullptr;
  // The sparks of the merges, in the units of TransParent; null without them.
  ParticleBurst* BoardSparks = nullptr;
  // The first game's hint; null without it.
  HintRing* FirstGameHint = nullptr;
  std::array<ActCell*, kActCells> ActCellScript{};
  std::array<BaseCell*, kCells> BaseCellScript{};  // by square index, row * kCols + col
  std::array<AddScore*, kScoreLabels> AddScoreScript{};
  std::array<AddMoney*, kMoneyLabels> AddMoneyScript{};
  std::vector<SameActCellData> SameActCell;
  std::vector<engine::Color> colors_;
  std::array<engine::Node*, kTapsMax> ImgRestCnt{};
  int x_width = 240;
  int y_height = 240;
  int x_base = -595;
  int y_base = -670;
  BoardSnapshot BaseCellData_{};
  PlayState PlayState_ = PlayState::IsEnd;
  bool IsPlayMoving = false;
  int SameMergeCnt = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Game start.
  // Builds the tiles and the view pools, once per screen.
  void CreateBaseCell();
  // Loads the game in progress and resumes it, or begins a new one.
  void PlayGameStart();
  // Puts a saved game back on the board, idle, or settles it when no tap is left.
  void ResumeGame();
  // Resets only the figures of GamePlayCurr for a new game; the board stays.
  void InitGamePlayCurr();
  // A new game: empties the snapshot, resets the figures and draws a new board.
  void InitPlayData();
  // Puts the snapshot BaseCellData_ on the board, drawing tiles for its holes.
  void SetPlayData();
  int GetNextValue() const;
  bool BaseCellIdxGetColRow(int idx, int& col_, int& row_) const;
  engine::Color Getcolors_(int idx_) const;
  // The colours of the look of a tile of value `value`: Getcolors_ and its number's.
  const TileColours& TileColoursOf(int value) const {
    if (static_cast<unsigned>(value) < tileColours_.size()) return tileColours_[value];
    return CycledColoursOf(value);
  }

  // The turn.
  // Starts IEPlayStartTurn as the turn routine.
  void PlayStartTurn();
  // The turn itself: merges search after search, then falls and refills, paced.
  engine::Task IEPlayStartTurn();
  // A tap on square `idx`, handed on by its tile: raises the tile and starts a
  // turn, or applies the item the board waits for; nothing during a turn.
  void TileTapped(int idx);
  // Makes `message` the status line's and shows it.
  void ShowPlayMessage(const std::string& message) const;
  // One search of the board model over the values: fills SameActCell.
  void FindSameCell();
  engine::Task IEMergeCell();
  // One group of SameActCell merged by the model and shown: the step between two
  // pauses of IEMergeCell.
  void ResolveGroup(const SameActCellData& group);
  engine::Task IEMoveCellDown();
  // The fall of IEMoveCellDown, shown at once.
  void MoveCellsDown();
  engine::Task IECreateCellNew();
  // The refill of IECreateCellNew, shown at once.
  void CreateCellsNew();
  int GetActCellIdx() const;
  int GetAddScoreIdx() const;
  int GetAddCoinIdx() const;

  // Scoring, records and the end of a game.
  void SetRestCntImage();
  // Raises the best score and best tile of all games to the current game's.
  static void RaiseBestFigures();
  void RescueGameOver();
  void FileGamePlayInfoDelete();
  // No game is in progress: every ranking row stands as a finished game; the
  // ranking is stored when a row changed.
  static void FinishRankRows();
  void GameScoreDataCheck(bool isPlayEnd);
  bool GameScoreDataCheckSub(bool isPlayEnd);
  void GameScoreDataDown(int sIdx);

  // The first game's hint: from now until its first merge, a ring marks a tile
  // whose tap makes a group whenever the board waits for a tap.
  void BeginFirstGameHint();
  // Rings the tile whose tap makes a group while the hint lasts and the board
  // waits for a tap; hides the ring otherwise.
  void RefreshHint();

  // Undo.
  // Takes the snapshot at a tap: the figures into GamePlayTemp, and the board.
  void UndoPlayToTemp();
  // Why the undo button cannot act now.
  enum class UndoRefusal { kNone, kNothingToUndo, kNotEnoughGems };
  UndoRefusal UndoRefused() const;
  // The undo button: pays, then puts back the figures and the board.
  void UndoPlayData();
  // Puts back the figures only, from GamePlayTemp.
  void UndoTempToPlay();

  // Items.
  // Start the two item routines below as the turn routine.
  void PlayStartTurnBonus1();
  void PlayStartTurnBonus2(int BValue_);
  // After item 1's removal: fall, refill, then a whole turn.
  engine::Task IEPlayStartTurnBonus1();
  // Item 2: removes every tile of `BValue_`, then settles as after item 1.
  engine::Task IEPlayStartTurnBonus2(int BValue_);
  // Only the removal of item 2, shown at once.
  engine::Task IEBonus2CellRemove(int BValue_);
  // Item 1's effect: empties square `idx`.
  void RemoveTile(int idx);
  void BonusOKClick();

  // The game-in-progress files.
  // Copies the board into the snapshot BaseCellData_; writes nothing.
  void SetBaseCellData_();
  // Copies the board into the snapshot, then writes the board file.
  void FileBaseCellDataSave();
  // Reads the board file into the snapshot; the board shows it at SetPlayData.
  void FileBaseCellDataLoad();
  // Writes GamePlayCurr to the current-game file.
  void FileGamePlayCurrSave();
  // Reads GamePlayCurr back, or resets it when the file is missing or holds
  // figures no game can reach.
  void FileGamePlayCurrLoad();

  // Writes the game in progress of the last board engine of this run, live or
  // already ended with its screen; nothing when no engine was created yet. The
  // pause and quit notifications use it.
  static void SaveLastGameInProgress();

  // The tile at square `idx` (0 to 35).
  BaseCell& Cell(int idx) const { return *BaseCellScript[idx]; }
  // The 36 values of the board by square index: what the tiles show, saves
  // store and undo restores.
  const board::Values& BoardValues() const { return values_; }
  // Makes `values` the board and shows it on every tile.
  void PutBoard(const board::Values& values);
  // The figures of the game in progress, as the board model reads them.
  board::Figures CurrentFigures() const;
  // Writes figures the board model changed back to the game in progress.
  void StoreFigures(const board::Figures& figures);
  // The position of square (col, row) in the board's parent area.
  engine::Vec2 SquarePosition(int col, int row) const;

 private:
  // The pause between two visible steps of a turn, and the one-frame wait.
  static engine::WaitForSeconds Step() { return {kStep}; }
  static engine::NextFrame OneFrame() { return {}; }
  // Starts a turn or item routine: a tap means nothing else for that instant.
  void StartTurnRoutine(engine::Task routine);
  void FindObjects();
  void BuildTiles();
  void BuildPools();
  // Builds the views of a pool from a template, named by `name`(slot), set up by
  // `init`(view, slot) and hidden.
  template <class View, std::size_t N, class Name, class Init>
  void BuildPool(std::array<View*, N>& pool, ViewPool& shown, const std::string& templateName,
                 Name name, Init init);
  void RefreshItemTexts() const;
  void RefreshScores() const;
  void RefreshMoney() const;
  // The taps left: their images and texts, and the items that depend on them.
  void RefreshTapsLeft();
  // Closes the item popup, which returns the board to play.
  void ClosePopup() const;
  // Whether a merge that took the score from `before` to `after` passed the best
  // score of all games for the first time in this game.
  static bool PassesBest(double before, double after);
  // The new best: its sound and its banner.
  void CelebrateNewBest() const;
  // Shows a merge: the slides, the labels and the staying tile.
  void ShowMerge(const board::Merge& merge);
  // Rewrites the figures a merge took from `before` to `after`.
  void ShowMergedFigures(const board::Figures& before, const board::Figures& after);
  // Shows the board's values on the tiles of `squares`.
  void ShowSquares(board::Squares squares);
  // The motion of the tile at square `idx`; null when it has none.
  TileMotion* MotionAt(int idx) const;
  // The sparks of a merge into the square at `at`: more and farther along a chain.
  void BurstSparks(engine::Vec2 at, int newValue) const;
  // Lets each tile that a fall moved fall from where it stood in `before`;
  // `changed` holds the squares the fall changed.
  void ShowFalls(const board::Values& before, board::Squares changed) const;
  // Drops the new tiles of `filled` in from above the board.
  void ShowDrops(board::Squares filled) const;
  // The tap in IsPlay: spends a tap, raises the tile and starts the turn.
  void TapInPlay(int idx);
  // The taps that apply items 1 and 2 to square `idx`.
  void UseItemOne(int idx);
  void UseItemTwo(int idx);
  void WriteRankRow(int row, bool isPlayEnd);
  // The board snapshot of `values`, as saved and restored.
  static BoardSnapshot SnapshotOf(const board::Values& values);

  // The colours a tile can take, the palette's but its last, with their
  // numbers' colours, by value: the cycle of colourCycle_ entries repeated up to
  // kDirectColours values; empty with a palette of less than two colours.
  static constexpr int kDirectColours = 64;
  // TileColoursOf for a value beyond the table: its colours by the cycle.
  const TileColours& CycledColoursOf(int value) const;
  std::vector<TileColours> tileColours_;
  int colourCycle_ = 0;

  // The board: the board model's values, shown by the tiles.
  board::Values values_{};
  // The first game's hint lasts, until its first merge after the ring showed.
  bool hintLasts_ = false;
  bool hintSeen_ = false;
  // The searches of the running turn that found a group: the step of its chain.
  int chainStep_ = 0;

  // One driver moves the tiles' faces, the sliding tiles and the labels; the
  // tiles' pool is for their motions alone, the others keep free lists.
  MotionDriver boardMotions_;
  ViewPool tileMotions_{boardMotions_};
  ViewPool shownActCells_{boardMotions_};
  ViewPool shownAddScores_{boardMotions_};
  ViewPool shownAddCoins_{boardMotions_};

  // The board that undo restores, kept apart from BaseCellData_, which every save
  // rebuilds; empty until the first tap of this board.
  std::optional<board::Values> undoBoard_;

  // The board of the last engine that ended with its screen in this run.
  inline static std::optional<board::Values> lastEndedBoard_;
};
