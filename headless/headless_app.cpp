/*
 * Runs the app from a script and returns an exit code. The script is parsed in full before a
 * session exists, so a bad line costs no start-up; an empty path leaves the command list empty.
 */
#include "headless/headless_app.h"

#include "headless/script_runner.h"
#include "headless/session.h"
#include "platform/clock.h"

namespace headless {

int RunHeadless(const HeadlessRun& run, const engine::ComponentRegistry& registry,
                std::ostream& errors) {
  std::vector<ScriptCommand> script;
  if (!run.scriptPath.empty()) {
    try {
      script = ReadScriptFile(run.scriptPath);
    } catch (const ScriptError& e) {
      // The script's path is put in front only when the error belongs to a line, that is, when
      // line() is above 0.
      errors << "kovra: " << (e.line() > 0 ? run.scriptPath + ", " : "") << e.what() << '\n';
      return 2;
    }
  }
  // The local clock starts at the real time and then follows the fixed step.
  Session session(registry, {run.engine, nullptr, platform::Now(), run.dumps, run.screenshots});
  if (run.onEngineReady) run.onEngineReady(session.engine());
  try {
    session.LoadScreen(run.firstScreen);
  } catch (const ScreenLoadError& e) {
    errors << "kovra: " << e.what() << '\n';
    return 1;
  }
  return RunScript(session, script, run.scriptPath, errors);
}

}  // namespace headless
