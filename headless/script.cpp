/*
 * Turns script text into a list of checked commands, returned only when the whole text has passed.
 * ReadScriptFile loads the bytes and hands them to ParseScript, which cuts them into lines, strips
 * comments and splits each line into a word and its rest. ParseLine then looks the word up and
 * checks the rest against what that kind of command takes.
 */
#include "headless/script.h"

#include <cmath>
#include <map>
#include <sstream>

#include "platform/files.h"
#include "platform/float_text.h"

namespace headless {
namespace {

using Kind = ScriptCommand::Kind;

// Carriage returns count as blanks here, so a script with Windows line ends parses like any other.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool EndsWithPng(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char may hold.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png";
}

// A day of game time: longer than any timer of the game, and still run in
// seconds, where a wait of years would run for hours.
constexpr double kMaxWaitSeconds = 86400;
// A script is a few hundred lines; anything far larger is no script.
constexpr std::int64_t kMaxScriptBytes = 1 << 20;

double ParseSeconds(const std::string& text, int line) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = platform::ReadDouble(text.data(), end, seconds);
  // `ptr != end` turns down text left over after the number, as in `5s`. NaN needs the isfinite
  // test, since it would pass both range comparisons.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds < 0 ||
      seconds > kMaxWaitSeconds) {
    throw ScriptError(line, "'wait' needs a number of seconds from 0 to 86400, not '" + text + "'");
  }
  return seconds;
}

ScriptCommand ParseLine(const std::string& word, const std::string& rest, int line) {
  static const std::map<std::string, Kind> kinds = {{"wait", Kind::kWait},
                                                    {"tap", Kind::kTap},
                                                    {"back", Kind::kBack},
                                                    {"pause", Kind::kPause},
                                                    {"resume", Kind::kResume},
                                                    {"quit", Kind::kQuit},
                                                    {"screenshot", Kind::kScreenshot},
                                                    {"dump", Kind::kDump},
                                                    {"sync", Kind::kSync}};
  auto it = kinds.find(word);
  if (it == kinds.end()) throw ScriptError(line, "unknown command '" + word + "'");
  // The rest of the line starts out as the argument of every kind; `wait` alone moves it into
  // `seconds` and clears it.
  ScriptCommand command{it->second, line, 0, rest};
  switch (command.kind) {
    case Kind::kWait:
      command.seconds = ParseSeconds(rest, line);
      command.argument.clear();
      break;
    case Kind::kTap:
      if (rest.empty()) throw ScriptError(line, "'tap' needs the name of an object");
      break;
    case Kind::kScreenshot:
      if (!EndsWithPng(rest)) throw ScriptError(line, "'screenshot' needs a file ending in .png");
      break;
    case Kind::kDump:
      if (rest.empty()) throw ScriptError(line, "'dump' needs a file name");
      break;
    case Kind::kBack:
    case Kind::kPause:
    case Kind::kResume:
    case Kind::kQuit:
    case Kind::kSync:
      if (!rest.empty()) throw ScriptError(line, "'" + word + "' takes nothing after it");
      break;
  }
  return command;
}

}  // namespace

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      line_(line) {}

std::vector<ScriptCommand> ParseScript(const std::string& text) {
  std::vector<ScriptCommand> commands;
  std::istringstream in(text);
  std::string raw;
  // Blank and comment lines are counted too, so the numbers match those of a text editor.
  for (int line = 1; std::getline(in, raw); ++line) {
    // Without a `#`, find returns npos and substr takes the whole line. A `#` cuts wherever it
    // stands, so no object or file name in a script can contain one.
    const std::string content = Trim(raw.substr(0, raw.find('#')));
    if (content.empty()) continue;
    const auto space = content.find_first_of(" \t");
    const std::string word = content.substr(0, space);
    // Only the first gap splits the line: `tap  Big Button` gives the word `tap` and the rest `Big
    // Button`, with its inner blank kept.
    const std::string rest = space == std::string::npos ? "" : Trim(content.substr(space));
    commands.push_back(ParseLine(word, rest, line));
  }
  return commands;
}

std::vector<ScriptCommand> ReadScriptFile(const std::string& path) {
  if (platform::DirectoryExists(path))
    throw ScriptError(0, "the script " + path + " is a folder, not a file");
  platform::Bytes bytes;
  try {
    bytes = platform::ReadAllBytes(path, kMaxScriptBytes);
  } catch (const std::runtime_error& e) {
    // Rethrown as ScriptError so that callers have a single type to catch for file and syntax
    // trouble.
    throw ScriptError(0, "cannot read the script " + path + ": " + e.what());
  }
  return ParseScript(std::string(bytes.begin(), bytes.end()));
}

}  // namespace headless
