// Runs a parsed headless script on a session.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "headless/script.h"
#include "headless/session.h"

namespace headless {

// Runs the commands in order; `tap` runs one frame after the tap, `back` holds the
// key for one frame. When the script ends without `quit`, the app quits as if
// closed. Errors go to `errors`, naming `scriptName` and the line. Returns the exit
// code: 0, or 1 when a tap finds no shown object, a file cannot be written or a
// screen fails to load.
int RunScript(Session& session, const std::vector<ScriptCommand>& commands,
              const std::string& scriptName, std::ostream& errors);

}  // namespace headless
