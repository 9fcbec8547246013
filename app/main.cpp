// kovra: the game in a window, or headless for scripts and tests.
#include <iostream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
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
