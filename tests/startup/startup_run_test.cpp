// The kovra program from its start-up screen, with its settings from --config
// and the version read placed by the script's `sync`.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace {

// A file that cannot be opened reads as "", which the JSON parser rejects with an exception, so a
// missing dump fails the test.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(StartupRun, TheConfiguredDatabaseIsAskedAndSyncPlacesTheAnswer) {
  LoopbackServer loopback;
  loopback.server().Get("/db/KovraVersion.json",
                        [](const httplib::Request&, httplib::Response& res) {
                          // The body is a JSON string, so the quotes belong to it. 999.0.0 is
                          // meant to be above the program's own version, which brings up the
                          // upgrade text.
                          res.set_content("\"999.0.0\"", "application/json");
                        });
  const std::string base = loopback.Start();
  TempDir dir;
  const std::string config = dir.Write(
      "config.json", nlohmann::json{{"database_url", base + "/db"}, {"store_url", ""}}.dump());
  // The order matters: `sync` places the answer before the first dump, the wait then lets the
  // timed routine rewrite the text with wider spacing for the second, and the version prompt is
  // cancelled before the start panel is tapped.
  const std::string script = dir.Write("script.txt",
                                       "sync\n"
                                       "dump answered.json\n"
                                       "wait 3.1\n"
                                       "dump routine.json\n"
                                       "tap btnVersionCancel\n"
                                       "tap PanStart\n"
                                       "dump started.json\n");
  // Changing into the temporary folder first makes the relative names, such as data, errors.txt
  // and the dumps, land there.
  const std::string command = "cd " + dir.path() +
                              " && '" KOVRA_EXECUTABLE "' --headless --data-dir data --config " +
                              config + " --script " + script + " 2> errors.txt";
  // This blocks the test's thread until the program ends, so the loopback server has to answer
  // from another one. The result is a wait status, whose exit code may be read only after
  // WIFEXITED holds.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(dir / "errors.txt");

  const auto answered = nlohmann::json::parse(Read(dir / "answered.json"));
  EXPECT_EQ(answered["screen"], "Logo");
  EXPECT_EQ(answered["ClsData"]["VerKind"], 2);
  EXPECT_EQ(answered["texts"]["VersionDesc"], "There is a new version.Please upgrade.");
  const auto routine = nlohmann::json::parse(Read(dir / "routine.json"));
  EXPECT_EQ(routine["texts"]["VersionDesc"], "There is a new version.     Please upgrade.");
  EXPECT_EQ(routine["ClsData"]["VerFlag"], false);
  EXPECT_EQ(nlohmann::json::parse(Read(dir / "started.json"))["screen"], "GameMenu");
}

}  // namespace
