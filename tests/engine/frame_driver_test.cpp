/*
 * Feeds a frame driver made-up real times and checks how many fixed steps it makes the engine run.
 * Time short of a step carries over to the next frame, a long stall is cut off, and pausing or
 * quitting stops the steps. The table test builds a fresh engine for each case, while the
 * fixture's tests start from a loaded screen whose component writes the pause notices it hears
 * into a list shared through a function.
 */
#include "engine/frame_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using engine::FrameDriver;

constexpr double kStep = FrameDriver::kStepSeconds;

// The tests hold no pointer to the component, so it reports through this list. It lives as long as
// the program, which is why the fixture clears it first.
std::vector<std::string>& Notices() {
  static std::vector<std::string> notices;
  return notices;
}

// Records the pause notices its screen hears.
class PauseWatch : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override {
    Notices().push_back(paused ? "pause" : "resume");
  }
};

class FrameDriverTest : public ::testing::Test {
 protected:
  FrameDriverTest() {
    Notices().clear();
    registry.Add<PauseWatch>("PauseWatch");
    game.LoadScene("Driven");
    // This step already moves the game on by kStep. GameTime takes it off again, so the tests
    // count from zero.
    driver.Step();
  }
  // Game time run since the screen loaded.
  double GameTime() const { return game.time() - kStep; }

  engine::ComponentRegistry registry;
  engine::SilentAudio audio;
  engine::Engine game{{KOVRA_SOURCE_DIR "/tests/engine/assets", 1440, 2560}, registry, audio};
  FrameDriver driver{game};
};

struct FramesCase {
  const char* name;
  std::vector<double> elapsed;  // real time of each window frame
  std::vector<int> steps;       // steps each frame runs
};

TEST(FrameDriver, RunsTheWholeStepsTheElapsedTimeCoversAndDropsAStall) {
  // In the second case four quarters fill a step on the fourth frame, then three thirds fill one
  // on the seventh. In the stall case 2.0 s runs the capped number of steps and leaves nothing
  // over, so the next half step runs none and the one after completes a step.
  const std::vector<FramesCase> cases = {
      {"frames at the step rate", {kStep, kStep, kStep}, {1, 1, 1}},
      {"a run of short frames",
       {kStep / 4, kStep / 4, kStep / 4, kStep / 4, kStep / 3, kStep / 3, kStep / 3},
       {0, 0, 0, 1, 0, 0, 1}},
      {"frames a bit longer carry the rest", {0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}},
      {"one long frame", {3.5 * kStep, kStep / 2}, {3, 1}},
      {"a stall runs the catch-up steps and drops the rest",
       {2.0, kStep / 2, kStep / 2},
       {FrameDriver::kMaxCatchUpSteps, 0, 1}},
      {"a zero or backwards clock runs nothing", {0, -1, kStep}, {0, 0, 1}},
  };
  for (const FramesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::ComponentRegistry registry;
    engine::SilentAudio audio;
    engine::Engine fresh{{KOVRA_SOURCE_DIR "/tests/engine/assets", 1440, 2560}, registry, audio};
    FrameDriver clock(fresh);
    std::vector<int> steps;
    int total = 0;
    for (double elapsed : c.elapsed) {
      steps.push_back(clock.Advance(elapsed));
      total += steps.back();
    }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(fresh.clock().frame, static_cast<std::uint64_t>(total));
    EXPECT_NEAR(fresh.time(), total * kStep, 1e-9);
    EXPECT_DOUBLE_EQ(fresh.deltaTime(), total ? kStep : 0.0);
  }
}

TEST_F(FrameDriverTest, WhilePausedNoGameTimePassesAndTimeGatheredBeforeIsDropped) {
  EXPECT_EQ(driver.Advance(kStep / 2), 0);
  driver.SetPaused(true);
  // Pausing while paused must not send a second notice; the list below holds a single "pause".
  driver.SetPaused(true);
  EXPECT_EQ(driver.Advance(10.0), 0);
  EXPECT_FALSE(driver.Step());
  EXPECT_DOUBLE_EQ(GameTime(), 0.0);

  driver.SetPaused(false);
  EXPECT_EQ(Notices(), (std::vector<std::string>{"pause", "resume"}));
  EXPECT_EQ(driver.Advance(kStep / 2), 0);  // the half step before the pause is gone
  EXPECT_EQ(driver.Advance(kStep / 2), 1);
  EXPECT_TRUE(driver.Step());
  // One step came from the two halves and one from the direct Step call.
  EXPECT_NEAR(GameTime(), 2 * kStep, 1e-9);
}

TEST_F(FrameDriverTest, NoStepRunsOnceTheGameAskedToQuit) {
  EXPECT_EQ(driver.Advance(kStep), 1);
  game.Quit();
  EXPECT_EQ(driver.Advance(3 * kStep), 0);
}

}  // namespace
