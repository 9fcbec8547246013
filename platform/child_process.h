// Another program run to its end, for work whose libraries and memory should not
// stay in this process.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ChildResult {
  bool ran = false;   // false: the program could not be started
  int exitCode = -1;  // -1 when it did not exit by itself
  std::string output;
};

// Runs `argv` (argv[0] the program's path) with this process's environment and
// standard error, and waits for it to end; its standard output is read whole.
ChildResult RunChild(const std::vector<std::string>& argv);

}  // namespace platform
