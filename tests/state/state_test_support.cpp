/*
 * Sets up and tears down the isolated surroundings of a state test, and builds serialized streams
 * byte by byte. The constructor resets shared state, makes a fresh directory and hooks the
 * platform's clock and console to the fixture; the destructor unhooks them and deletes the
 * directory. Stream calls append to one buffer, so the order of a chain is the order of the bytes.
 */
#include "tests/state/state_test_support.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/system.h"
#include "state/cls_data.h"
#include "state/cls_data_fields.h"
#include "state/log_mgr.h"
#include "state/save_files.h"

namespace state_test {

StateTest::StateTest() {
  cls_data_fields::ResetToClassDefaults();
  save_files::ClearSaveFailure();
  save_files::ClearUnreadableFile();
  std::random_device rd;
  root = std::filesystem::temp_directory_path() /
         ("kovra-state-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(root / "Data");
  save_dir = (root / "Data").string();
  platform::SetPersistentDataPath(root.string());
  ClsData::G_RootPAthpersistentDataPath = save_dir;
  platform::SetSystemLanguage("en");
  // Both hooks capture this. The clock reads now on each call, so a test can move time by
  // assigning to it, and the destructor must unhook both before the fixture is gone.
  platform::SetNowSource([this] { return now; });
  platform::SetConsoleSink([this](const std::string& line) { console.push_back(line); });
}

StateTest::~StateTest() {
  // Lines a test logged while it held the save directory unset wait for one:
  // they go into this test's own log, not into the next test's.
  ClsData::G_RootPAthpersistentDataPath = save_dir;
  WriteKeptLogLines();
  platform::SetConsoleSink({});
  platform::SetNowSource({});
  platform::SetSystemLanguage("");
  // With an error code, a failed delete is ignored instead of throwing out of a destructor, which
  // would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

std::string StateTest::Path(std::string_view file) const {
  return save_dir + "/" + std::string(file);
}

void StateTest::WriteFile(std::string_view file, const Bytes& bytes) const {
  platform::WriteAllBytes(Path(file), bytes);
}

Bytes StateTest::ReadFile(std::string_view file) const {
  return platform::ReadAllBytes(Path(file));
}

bool StateTest::Exists(std::string_view file) const {
  return platform::FileExists(Path(file));
}

std::vector<std::string> StateTest::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(Path("ErrorLog.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> StateTest::LogMessages() const {
  std::vector<std::string> messages;
  for (const std::string& line : LogLines()) {
    // Cuts after the first ::, so a later one stays in the message; a line without it is kept
    // whole.
    const std::size_t at = line.find("::");
    messages.push_back(at == std::string::npos ? line : line.substr(at + 2));
  }
  return messages;
}

Stream& Stream::U8(std::initializer_list<int> bytes) {
  for (int b : bytes) bytes_.push_back(static_cast<std::uint8_t>(b));
  return *this;
}

Stream& Stream::Str(std::string_view text) {
  bytes_.push_back(static_cast<std::uint8_t>(text.size()));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  return *this;
}

// The library record gets id 2, the number that Class and Array end with to name their library.
Stream& Stream::Start(std::int32_t root_id, std::string_view library) {
  U8({0x00}).I32(root_id).I32(-1).I32(1).I32(0);
  return U8({0x0C}).I32(2).Str(library);
}

// Names come first, then one byte per member (1 for a String, 0 for a primitive), then codes for
// the primitives alone: 6, 6, 8, 1, 13 for RankRow. The caller appends the values in the same
// order.
Stream& Stream::Class(std::int32_t id, std::string_view type,
                      std::initializer_list<std::pair<std::string_view, int>> members) {
  U8({0x05}).I32(id).Str(type).I32(static_cast<std::int32_t>(members.size()));
  for (const auto& m : members) Str(m.first);
  for (const auto& m : members) U8({m.second == 0 ? 1 : 0});
  for (const auto& m : members) {
    if (m.second != 0) U8({m.second});
  }
  return I32(2);
}

Stream& Stream::Array(std::int32_t id, std::int32_t length, std::string_view type) {
  return U8({0x07}).I32(id).U8({0}).I32(1).I32(length).U8({4}).Str(type).I32(2);
}

Stream& Stream::Raw(const void* p, std::size_t n) {
  const auto* b = static_cast<const std::uint8_t*>(p);
  bytes_.insert(bytes_.end(), b, b + n);
  return *this;
}

}  // namespace state_test
