// The headless script parser: a script parses or is refused with a ScriptError
// naming its line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    headless::ParseScript(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const headless::ScriptError&) {
    // Refused with the line it names.
  }
  return 0;
}
