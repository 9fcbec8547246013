// The headless frame, routines and painting.
//
// Goals: a headless frame (update + draw-list build) of a 150-object screen under
// 20 us of CPU. The window's first presented frame (< 80 ms) and resident memory
// (< 30 MB) are measured from outside by bench/window_startup.py.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "board/cls_play.h"
#include "engine/engine.h"
#include "game/game_components.h"
#include "headless/canvas.h"
#include "headless/harness.h"
#include "platform/assets_dir.h"
#include "sound/sound_bank.h"
#include "state/cls_data.h"

namespace {

using nlohmann::json;

constexpr double kFrame = 1.0 / 60;

// Rewrites its label every frame, as the game's score and timer labels do.
class Ticker : public engine::Component {
 public:
  void Awake() override {
    label_ = FindObject<engine::Text>("txtValue" + props().value("row", ""));
  }
  void Update() override { label_->text = std::to_string(++count_); }

 private:
  engine::Text* label_ = nullptr;
  int count_ = 0;
};

// Starts routines on demand.
class Spawner : public engine::Component {
 public:
  static engine::Task WaitOneFrame() { co_await engine::NextFrame(); }
};

// A screen of 30 rows of five objects (a panel, two texts, a button, a picture);
// every third row has a Ticker: 150 objects and 10 components updated each frame.
json BenchScreen() {
  json rows = json::array();
  for (int r = 0; r < 30; ++r) {
    const std::string row = std::to_string(r);
    const float y = 1200.0f - 80.0f * static_cast<float>(r);
    json components = json::array();
    if (r % 3 == 0) components.push_back({{"type", "Ticker"}, {"props", {{"row", row}}}});
    rows.push_back({{"name", "PanRow" + row},
                    {"type", "image"},
                    {"pos", {0, y}},
                    {"size", {1300, 70}},
                    {"color", "#2A3150FF"},
                    {"radius", 20},
                    {"components", components},
                    {"children",
                     {{{"name", "txtLabel" + row},
                       {"type", "text"},
                       {"text", "Row " + row},
                       {"pos", {-400, 0}},
                       {"size", {400, 60}},
                       {"fontSize", 40}},
                      {{"name", "txtValue" + row},
                       {"type", "text"},
                       {"text", "0"},
                       {"pos", {0, 0}},
                       {"size", {300, 60}},
                       {"fontSize", 40}},
                      {{"name", "Btn" + row},
                       {"type", "button"},
                       {"pos", {400, 0}},
                       {"size", {200, 60}},
                       {"color", "#4FA3FFFF"}},
                      {{"name", "Img" + row},
                       {"type", "image"},
                       {"picture", "star"},
                       {"pos", {580, 0}},
                       {"size", {60, 60}},
                       {"color", "#FFD23FFF"}}}}});
  }
  return {{"root",
           {{"name", "Canvas"},
            {"type", "panel"},
            {"color", "#1E2233FF"},
            {"components", {"Spawner"}},
            {"children", rows}}}};
}

// A temporary assets folder holding the bench screen.
class BenchAssets {
 public:
  BenchAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kovra-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    std::filesystem::create_directory(dir_ + "/screens");
    std::ofstream(dir_ + "/screens/Bench.json") << BenchScreen().dump();
  }
  ~BenchAssets() { std::filesystem::remove_all(dir_); }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

struct BenchGame {
  BenchGame() : game({assets.dir(), 1440, 2560}, Registry(), audio) {
    game.LoadScene("Bench");
    game.Frame(kFrame);
  }
  static const engine::ComponentRegistry& Registry() {
    static engine::ComponentRegistry registry = [] {
      engine::ComponentRegistry r;
      r.Add<Ticker>("Ticker");
      r.Add<Spawner>("Spawner");
      return r;
    }();
    return registry;
  }

  BenchAssets assets;
  engine::SilentAudio audio;
  engine::Engine game;
};

void BM_HeadlessFrameOf150Objects(benchmark::State& state) {
  BenchGame bench;
  engine::DrawList list;
  for (auto _ : state) {
    bench.game.Frame(kFrame);
    bench.game.BuildDrawList(list);
    benchmark::DoNotOptimize(list.commands.data());
  }
  state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_HeadlessFrameOf150Objects);

void BM_ThousandRoutinesWaitingOneFrame(benchmark::State& state) {
  BenchGame bench;
  auto* spawner = bench.game.activeScreen()->root().GetComponent<Spawner>();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) spawner->StartCoroutine(Spawner::WaitOneFrame());
    bench.game.Frame(kFrame);  // every routine resumes and ends
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThousandRoutinesWaitingOneFrame);

// The play screen with its opening turn settled, painted in software at the
// window's default size.
class PlayScreenPainting {
 public:
  PlayScreenPainting() {
    // A returning player's: a first game opens the help panel by itself.
    ClsData::PlaySetting.FirstGame = false;
    game_.LoadScreen("GamePlay");
    while (ClsPlay::instance->IsPlayMoving) game_.RunFrames(1);
  }
  // Taps the object of that name and lets the frame after it run.
  void Tap(const std::string& name) {
    if (!game_.Tap(name)) throw std::runtime_error("no shown " + name);
    game_.RunFrames(1);
  }
  // Paints the current frame once per iteration.
  void Run(benchmark::State& state) {
    engine::DrawList list;
    game_.engine().BuildDrawList(list);
    headless::Canvas canvas(platform::AssetsDir(), 540, 960);
    for (auto _ : state) canvas.Paint(list);
    state.counters["commands"] = static_cast<double>(list.commands.size());
  }

 private:
  headless::HeadlessHarness game_{RegisterGameComponents};
};

void BM_PaintPlayScreenAt540x960(benchmark::State& state) {
  PlayScreenPainting().Run(state);
}
BENCHMARK(BM_PaintPlayScreenAt540x960)->Unit(benchmark::kMicrosecond);

// The help panel's dimming overlay blends over the whole screen: the costly case.
void BM_PaintPlayScreenWithHelpAt540x960(benchmark::State& state) {
  PlayScreenPainting painting;
  painting.Tap("BtnHelpClick");
  painting.Run(state);
}
BENCHMARK(BM_PaintPlayScreenWithHelpAt540x960)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The frame that first asks for a track waits this long while it is synthesized.
void BM_SynthesizeMenuMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sound::SynthesizeSound("MenuMusic").data());
}
BENCHMARK(BM_SynthesizeMenuMusic)->Unit(benchmark::kMillisecond);

}  // namespace
