// kovra: the game in a window, or headless for scripts and tests.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_app.h"
#include "app/sound_probe_child.h"

int main(int argc, char** argv) {
  // Textures are large blocks that come and go as screens change. With a fixed
  // threshold each is handed back to the system when freed; glibc's own threshold
  // rises to the largest block freed, after which such blocks stay in the heap.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args == std::vector<std::string>{app::kProbeSoundOption}) return app::ProbeSoundDevice();
  const app::ParsedOptions parsed = app::ParseOptions(args);
  if (!parsed.options) {
    std::cerr << "kovra: " << parsed.error << '\n' << app::UsageText();
    return 2;
  }
  if (parsed.options->help) {
    std::cout << app::UsageText();
    return 0;
  }
  return app::RunApp(*parsed.options, std::cerr);
}
