// The --config settings file: it loads or is refused with a readable error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/config_file.h"
#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    app::LoadConfigText({reinterpret_cast<const char*>(data), size}, "fuzz.json");
  } catch (const std::runtime_error&) {
    // Refused: the app stops with the message.
  }
  platform::ClearSettings();
  return 0;
}
