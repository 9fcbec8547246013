/*
 * Checks file writing, appending and reading against real files in a temporary directory that each
 * test has to itself. The atomic save is tested by its traces: the bytes in the target, the names
 * left in the directory and the contents of a file that planted links point to. Appending and
 * reading are given links, pipes and directories in place of plain files and must throw. Tests
 * usually compare the whole directory listing, so a forgotten temporary file fails them as surely
 * as wrong contents.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/deep_dir.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::Bytes;

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Directory iteration has no set order, so the names are sorted to compare with a fixed list.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FilesTest : public ::testing::Test {
 protected:
  TempDir tmp;
  // Built from tmp, so it must stay declared after it: members are initialised in the order of
  // declaration.
  const std::string save = tmp / "Save.icfg";
};

TEST_F(FilesTest, AnAtomicSaveReplacesTheFileAndLeavesNothingElse) {
  platform::WriteAllBytesAtomic(save, {1, 2, 3});
  // Shorter than the first save, so a byte left over from the old contents would show.
  platform::WriteAllBytesAtomic(save, {4, 5});
  EXPECT_EQ(platform::ReadAllBytes(save), (Bytes{4, 5}));
  EXPECT_EQ(Entries(tmp.path()), std::vector<std::string>{"Save.icfg"});
}

TEST_F(FilesTest, PlantedLinksAreReplacedOrRemovedNeverFollowed) {
  const std::string outside = tmp.Write("outside.txt", "precious");
  // At the old fixed temporary name, at a temporary name of the new form, and
  // at the save file itself.
  for (const std::string& link : {save + ".tmp", save + ".tmp-AAAAAA", save}) {
    SCOPED_TRACE(link);
    // Removes a link itself, not its target. In the last round it clears the plain file saved
    // earlier, since a link cannot be created over an existing name.
    fs::remove(link);
    fs::create_symlink(outside, link);
    platform::WriteAllBytesAtomic(save, {7});
    EXPECT_EQ(Slurp(outside), "precious");
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(platform::ReadAllBytes(save), Bytes{7});
  }
  EXPECT_EQ(Entries(tmp.path()), (std::vector<std::string>{"Save.icfg", "outside.txt"}));
}

TEST_F(FilesTest, TempFilesOfACutShortSaveGoAtTheNextSaveOfThatFileOnly) {
  tmp.Write("Save.icfg.tmp-x1Y2z3", "torn");
  tmp.Write("Save.icfg.tmp", "torn");
  tmp.Write("Other.icfg.tmp-x1Y2z3", "another file's");
  // Seven characters after the dash where a temporary name has six, so it is not taken for one.
  // The directory below has the right form of name but is no file, and it stays as well.
  tmp.Write("Save.icfg.tmp-toolong", "not ours");
  fs::create_directory(save + ".tmp-abcdef");
  std::vector<std::string> stray = platform::StrayTempFiles(save);
  std::sort(stray.begin(), stray.end());
  EXPECT_EQ(stray, (std::vector<std::string>{save + ".tmp", save + ".tmp-x1Y2z3"}));

  platform::WriteAllBytesAtomic(save, {1});
  EXPECT_EQ(Entries(tmp.path()),
            (std::vector<std::string>{"Other.icfg.tmp-x1Y2z3", "Save.icfg", "Save.icfg.tmp-abcdef",
                                      "Save.icfg.tmp-toolong"}));
}

TEST_F(FilesTest, AFailedSaveKeepsTheOldFileAndLeavesNoTempFile) {
  const std::string dir = DirTooDeepForTempFiles(tmp.path(), 9);
  const std::string path = dir + "/Save.icfg";
  // The plain write still works at this path; the atomic one must fail there, before it touches
  // the old bytes.
  platform::WriteAllBytes(path, {1, 2, 3});
  EXPECT_THROW(platform::WriteAllBytesAtomic(path, {9}), std::runtime_error);
  EXPECT_EQ(platform::ReadAllBytes(path), (Bytes{1, 2, 3}));
  EXPECT_EQ(Entries(dir), std::vector<std::string>{"Save.icfg"});
}

TEST_F(FilesTest, AppendingRefusesAnythingButAPlainFileOfItsOwn) {
  const std::string outside = tmp.Write("outside.txt", "precious");
  const std::string log = tmp / "ErrorLog.log";
  fs::create_symlink(outside, log);
  EXPECT_THROW(platform::AppendLine(log, "forged"), std::runtime_error);
  fs::remove(log);
  // A hard link looks like a plain file and is no symbolic link, but it shares its contents with
  // outside.txt, so appending must refuse it too.
  fs::create_hard_link(outside, log);
  EXPECT_THROW(platform::AppendLine(log, "forged"), std::runtime_error);
  EXPECT_EQ(Slurp(outside), "precious");
  fs::remove(log);
  // A pipe with no reader must not hang the game.
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  EXPECT_THROW(platform::AppendLine(log, "line"), std::runtime_error);
  fs::remove(log);
  platform::AppendLine(log, "one");
  platform::AppendLine(log, "two");
  EXPECT_EQ(Slurp(log), "one\ntwo\n");
}

TEST_F(FilesTest, ReadingStopsAtTheCapAndRefusesWhatIsNoPlainFile) {
  platform::WriteAllBytes(save, Bytes(100, 1));
  EXPECT_EQ(platform::ReadAllBytes(save, 100).size(), 100u);
  // The cap is inclusive: 100 bytes pass at 100, and at 99 the read throws and does not return a
  // shortened file.
  EXPECT_THROW(platform::ReadAllBytes(save, 99), std::runtime_error);
  const std::string pipe = tmp / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_THROW(platform::ReadAllBytes(pipe), std::runtime_error);
  EXPECT_THROW(platform::ReadAllBytes(tmp.path()), std::runtime_error);
}

}  // namespace
