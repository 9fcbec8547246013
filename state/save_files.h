// The seven save files of the save directory: their names, writers, readers,
// defaults and after-load steps. The components reach these under their own
// names (ClsLogo.FilePlaySettingLoad forwards to save_files::FilePlaySettingLoad,
// and so on). Every operation runs under a catch-all and logs a failure with its
// own prefix; none throws, except SetSaveDirectory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "state/cls_data.h"

namespace save_files {

// File names; letter case matters.
inline constexpr std::string_view kPlaySettingFile = "LcP5GkPse7db8mSgKct7hQd.icfg";
inline constexpr std::string_view kSoundSettingFile = "Szb5oJKuDwne8dSXkwe2tQd.icfg";
inline constexpr std::string_view kGamePlayTotalFile = "iop4RswS7XcBzq8Bmkd9MgfQd.icfg";
inline constexpr std::string_view kRankFile = "RgSz5lPeRhu8Lkv3ouNx5SQd.icfg";
inline constexpr std::string_view kADInfoFile = "ApRwi6MdsqT9xZj2OpeAsQd.icfg";
inline constexpr std::string_view kBaseCellDataFile = "Ger4BuGh6moWX8bRwcqlzwPQd.icfg";
inline constexpr std::string_view kGamePlayCurrFile = "PcF9dfrWsE3zOPdvT7UixNIQd.icfg";

// Save files are a few hundred bytes; a file far larger is not one of them and
// is not read into memory.
inline constexpr std::int64_t kMaxFileLength = 1 << 20;

// The acceptance rule of every reader (and of kovra-save): the bytes of the save
// file at `path`, or nothing when it is missing or empty. Throws
// std::runtime_error for a directory or anything else that is no plain file, and
// for a file larger than kMaxFileLength.
std::optional<platform::Bytes> ReadSaveFile(const std::string& path);

// The save directory: the app's data directory followed by "/Data"; empty when
// no data directory is known.
std::string SaveDirectoryPath();

// Sets ClsData.G_RootPAthpersistentDataPath to SaveDirectoryPath() and creates
// that directory; throws std::runtime_error (after
// reporting it as a save failure).
void SetSaveDirectory();

// Receives the reason of the first save of the run that failed (a write, a delete,
// or the save directory that cannot be made): the player's progress is not being
// kept and the player must be told. A failure that came before the handler was
// set is handed to it at once; an empty function removes the handler.
void SetSaveFailureHandler(std::function<void(const std::string& reason)> handler);

// Calls `handler` each time a save step (a file written or deleted) has ended,
// whether it worked or not: where saves must be flushed further (the browser's
// storage), that is when. An empty function removes it.
void SetSaveStepEndHandler(std::function<void()> handler);

// The reason of the first failed save of the run; empty while every save worked.
const std::string& FirstSaveFailure();

// Forgets the failed save, for a new run in the same process (tests).
void ClearSaveFailure();

// Runs `probe` before each change the game makes to a file of the save directory
// (a write or a delete), with the file's name: each point where a kill can stop
// a sequence of saves. Tests copy the directory there to see what such a kill
// leaves. An empty function removes the probe.
void SetFileChangeProbe(std::function<void(std::string_view file)> probe);

// Moves the save file `file` of the save directory, which stands but cannot be
// read, aside so that the defaults the game goes on with never overwrite it:
// beside it as NAME + ".unreadable-" + the local time "yyyyMMddHHmmss" (and
// "-2", "-3"... when that name is taken). The first file kept so in the run
// reaches the unreadable-file handler. Returns what happened, for the reader's
// log line ("; kept as NAME", or why it was not); empty when nothing stands there.
// Never throws.
std::string KeepUnreadable(std::string_view file);

// Receives the kept name of the first save file of the run moved aside as
// unreadable: the player is told once. As with the save-failure handler, one set
// later receives an earlier file at once; an empty function removes the handler.
void SetUnreadableFileHandler(std::function<void(const std::string& kept_name)> handler);

// Forgets the kept file of the run; a new save directory does so too.
void ClearUnreadableFile();

// The unreadable copies of the save file at `path` that the game kept aside, as
// paths in name order.
std::vector<std::string> KeptUnreadableFiles(const std::string& path);

// The path of a file of the save directory; throws while the directory is unset,
// so that nothing lands at the root of the file system.
std::string PathOf(std::string_view file_name);

// Writers.
void FilePlaySettingSave();
void FileSoundSettingSave();
void FileGamePlayTotalSave();
void FileRankSave();
// Stamps slot 0's SDate with the current local time ("yyyyMMddHHmmss"), then writes.
void FileADInfoSave();
// Writes the snapshot as given; rebuilding it from the cells is the board's part.
void FileBaseCellDataSave(const BoardSnapshot& cells);
void FileGamePlayCurrSave();

// Readers: a missing or empty file gives the defaults and is left as it is; an
// unreadable one is kept aside (KeepUnreadable), gives the defaults and is logged.
void FilePlaySettingLoad();
void FileSoundSettingLoad();
void FileGamePlayTotalLoad();
// Loads, makes one swapping pass over neighbouring rows, then raises the totals'
// best score to row 0's score (in every outcome).
void FileRankLoad();
// Loads the reward timers and runs `after_load` on them; `set_init` gives the
// defaults. Both hooks belong to the reward-timer manager.
void FileADInfoLoad(const std::function<void()>& set_init, const std::function<void()>& after_load);
// Replaces `cells` by the saved board; a missing, empty or unreadable file leaves
// them as they are (an unreadable one is kept aside). An entry absent from the file becomes an
// empty square.
void FileBaseCellDataLoad(BoardSnapshot& cells);
void FileGamePlayCurrLoad();

// Deletes the current-game file; a missing file is no failure. False when it stays.
bool DeleteGamePlayCurrFile();
// Deletes the board file; a missing file is no failure.
void DeleteBaseCellDataFile();
// Deletes the board file, then the current-game file; missing files are no failure.
void DeleteGamePlayInfoFiles();

// Defaults.
// Play settings: first game, joystick 1, Korean when the device speaks it.
void InitPlaySetting();
// Sound: effects and music on at 50, game speed 2.
void InitSoundSetting();
// Totals: 100 gems and 4 of each item.
void InitGamePlayTotal();
// A new game: 6 taps, each item up to 4 times but never more than the player owns.
void InitGamePlayCurr();
// Empties every ranking row but keeps its date.
void SetGameScoreInfo();

}  // namespace save_files
