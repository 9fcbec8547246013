// The game run only to try the sound devices, on SDL's disk audio driver, which
// "plays" into a file: its exit code and output say whether a device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/sound_probe_child.h"
#include "platform/child_process.h"
#include "support/temp_dir.h"

namespace {

platform::ChildResult ProbeWithDiskFile(const std::string& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  platform::ChildResult result = platform::RunChild({KOVRA_EXECUTABLE, app::kProbeSoundOption});
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  return result;
}

TEST(SoundProbe, TheChildSaysWhetherADeviceOpensAndWhyNot) {
  TempDir dir;
  const platform::ChildResult opens = ProbeWithDiskFile(dir / "out.raw");
  EXPECT_EQ(opens.exitCode, 0);
  EXPECT_EQ(opens.output, "");
  const platform::ChildResult none = ProbeWithDiskFile(dir / "no-such-folder/out.raw");
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.output.find("out.raw"), std::string::npos) << none.output;
}

}  // namespace
