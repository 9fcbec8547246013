/*
 * Plays a parsed command list on a Session and turns the outcome into an exit code. RunCommands
 * hands the commands to Execute one by one until one throws or the session has ended. RunScript
 * then quits the session in either case and looks for a notice last, so that one raised by the
 * quit-time saves counts as well.
 */
#include "headless/script_runner.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/files.h"

namespace headless {
namespace {

using Kind = ScriptCommand::Kind;

void WriteDump(Session& session, const std::string& path) {
  platform::RequireOutputFile(path);
  std::ofstream out(path);
  out << session.Dump().dump(2) << '\n';
  // The stream keeps its error state, so this check also catches a file that could not be opened,
  // for which the write above did nothing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void Tap(Session& session, const std::string& name) {
  if (!session.Tap(name)) throw std::runtime_error("no shown object named '" + name + "' to tap");
  session.RunFrames(1);
}

void Execute(Session& session, const ScriptCommand& command) {
  switch (command.kind) {
    case Kind::kWait:
      return session.RunFor(command.seconds);
    case Kind::kTap:
      return Tap(session, command.argument);
    case Kind::kBack:
      return session.PressBack();
    case Kind::kPause:
      return session.Pause();
    case Kind::kResume:
      return session.Resume();
    case Kind::kQuit:
      return session.Quit();
    case Kind::kScreenshot:
      return session.Screenshot(command.argument);
    case Kind::kDump:
      return WriteDump(session, command.argument);
    case Kind::kSync:
      return session.Sync();
  }
}

// The commands in order, until one fails or the app ends; returns whether all ran.
bool RunCommands(Session& session, const std::vector<ScriptCommand>& commands,
                 const std::string& scriptName, std::ostream& errors) {
  for (const ScriptCommand& command : commands) {
    // Commands left over once the app has ended are skipped without an error, so lines after a
    // `quit` do not fail the run.
    if (session.ended()) break;
    try {
      Execute(session, command);
    } catch (const std::exception& e) {
      errors << "kovra: " << scriptName << ", line " << command.line << ": " << e.what() << '\n';
      return false;
    }
  }
  return true;
}

// A notice the game put up (progress that cannot be saved) fails the run.
bool ReportNotice(const Session& session, std::ostream& errors) {
  std::string notice = session.engine().notice();
  if (notice.empty()) return false;
  // Line breaks become blanks so that the notice stays on one line of the error output.
  std::replace(notice.begin(), notice.end(), '\n', ' ');
  errors << "kovra: " << notice << '\n';
  return true;
}

}  // namespace

int RunScript(Session& session, const std::vector<ScriptCommand>& commands,
              const std::string& scriptName, std::ostream& errors) {
  const bool completed = RunCommands(session, commands, scriptName, errors);
  // The quit-time saves run even after a failed line.
  session.Quit();
  // Asked for even after a failed command, so that both messages reach `errors`.
  const bool noticed = ReportNotice(session, errors);
  return completed && !noticed ? 0 : 1;
}

}  // namespace headless
