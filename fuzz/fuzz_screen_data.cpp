// Screen data of any content, read and built as a screen: it builds or is
// refused with a ScreenDataError, never crashes, converts a number out of range
// or runs away with memory.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/component_registry.h"
#include "engine/screen.h"

namespace {

// A component for screen data to name, with the props the data gives it.
class Probe : public engine::Component {};

const engine::ComponentRegistry& Registry() {
  static const engine::ComponentRegistry registry = [] {
    engine::ComponentRegistry r;
    r.Add<Probe>("Probe");
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const nlohmann::json screen =
        engine::ParseScreenData({reinterpret_cast<const char*>(data), size}, "Fuzz.json");
    std::vector<engine::Component*> created;
    engine::BuildNode(screen["root"], Registry(), created, "Fuzz.json");
    const nlohmann::json templates = screen.value("templates", nlohmann::json::object());
    for (const auto& [name, node] : templates.items()) {
      engine::BuildNode(node, Registry(), created, "Fuzz.json/" + name);
    }
  } catch (const engine::ScreenDataError&) {
    // Refused with the file and the node it names.
  }
  return 0;
}
