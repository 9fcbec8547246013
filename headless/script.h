// The headless script: one command a line, `#` starts a comment.
//   wait SECONDS | tap NAME | back | pause | resume | quit | screenshot FILE.png | dump FILE
//   | sync (wait, in wall-clock time, for the background tasks started so far)
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

struct ScriptCommand {
  enum class Kind { kWait, kTap, kBack, kPause, kResume, kQuit, kScreenshot, kDump, kSync };

  Kind kind = Kind::kWait;
  int line = 0;          // 1-based line of the script
  double seconds = 0;    // wait
  std::string argument;  // tap: the object's name; screenshot, dump: the file
};

// A script that cannot be run; `line` is 0 when the file itself cannot be read.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

// Parses the whole script; throws ScriptError naming the first bad line.
std::vector<ScriptCommand> ParseScript(const std::string& text);

// Reads and parses a script file; throws ScriptError.
std::vector<ScriptCommand> ReadScriptFile(const std::string& path);

}  // namespace headless
