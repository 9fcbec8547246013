// The memory a screen file takes to read and build against the file's size,
// counted by replacing the global allocation functions of this test program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/screen.h"
#include "support/counting_allocator.h"
#include "support/temp_dir.h"

namespace {

TEST(ScreenMemory, DeepNodesWithLongNamesStayWithinAMultipleOfTheFile) {
  const std::string longName(64 * 1024, 'n');
  std::string text = R"({"root": )";
  for (int depth = 0; depth < 64; ++depth)
    text += R"({"name": ")" + longName + R"(", "children": [)";
  text += R"({"name": "Last"})";
  for (int depth = 0; depth < 64; ++depth) text += "]}";
  text += "}";
  TempDir dir;
  const std::string path = dir.Write("Deep.json", text);
  text.clear();
  text.shrink_to_fit();
  const std::size_t fileSize = 64 * longName.size();

  const std::size_t used = counting_allocator::PeakDuring([&] {
    const nlohmann::json data = engine::ReadScreenFile(path);
    engine::ComponentRegistry registry;
    std::vector<engine::Component*> created;
    engine::BuildNode(data["root"], registry, created, path);
  });
  EXPECT_LE(used, 16 * fileSize) << "a file of " << fileSize << " bytes took " << used;
}

}  // namespace
