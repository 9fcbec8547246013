// Another program run to its end: what it wrote and how it ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/child_process.h"

namespace {

// An exit code of -1 stands both for a program killed by a signal and for one that never started;
// ran tells the two apart.
struct Case {
  std::vector<std::string> argv;
  bool ran;
  int exitCode;
  std::string output;
};

TEST(RunChild, ReadsTheOutputAndTellsHowTheProgramEnded) {
  // What goes to the error stream stays out of the output, and text written before a kill is kept.
  const Case cases[] = {
      {{"/bin/sh", "-c", "printf 'one\\ntwo'; echo err >&2; exit 3"}, true, 3, "one\ntwo"},
      {{"/bin/sh", "-c", "printf partial; kill -9 $$"}, true, -1, "partial"},
      {{"/no/such/program"}, false, -1, ""},
      {{}, false, -1, ""},
  };
  for (const Case& c : cases) {
    // Calling back() on an empty vector is undefined, so the empty command gets a name of its own.
    const std::string name = c.argv.empty() ? "(nothing)" : c.argv.back();
    const platform::ChildResult result = platform::RunChild(c.argv);
    EXPECT_EQ(result.ran, c.ran) << name;
    EXPECT_EQ(result.exitCode, c.exitCode) << name;
    EXPECT_EQ(result.output, c.output) << name;
  }
}

}  // namespace
