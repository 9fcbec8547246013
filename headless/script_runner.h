// Runs a parsed headless script on a session.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "headless/script.h"
#include "headless/session.h"

namespace headless {

// Runs the commands in order; `tap` runs one frame after the tap, `back` holds the
// key for one frame. A failing line stops the script. However the script ends,
// the app then quits as if closed, so that its quit-time saves run. Errors go to
// `errors`, naming `scriptName` and the line. Returns the exit code: 0, or 1 when
// a tap finds no shown object, a file cannot be written, a screen fails to load
// or the game put up a notice (such as progress that cannot be saved).
int RunScript(Session& session, const std::vector<ScriptCommand>& commands,
              const std::string& scriptName, std::ostream& errors);

}  // namespace headless
