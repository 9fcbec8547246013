/*
 * Holds the built-in palette, the palette file and the screen files to one set of colours. It
 * compares the file's entries with the built-in ones, searches the game's screens for colours
 * written in hex, and builds small screens from inline JSON to see how names, hex values and
 * unknown names are taken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/palette.h"
#include "engine/screen.h"

namespace {

using nlohmann::json;

TEST(Palette, TheBuiltInColoursAreThoseOfThePaletteFile) {
  std::ifstream file(KOVRA_SOURCE_DIR "/assets/palette.json");
  const json palette = json::parse(file);
  // With no entries the loop below would check nothing and the test would pass.
  ASSERT_FALSE(palette.empty());
  for (const auto& [name, colour] : palette.items()) {
    EXPECT_EQ(engine::PaletteColor(name), engine::ParseColor(colour.get<std::string>())) << name;
  }
}

// The strings of `data` that give a colour in hex, with where they stand.
void CollectHexColours(const json& data, const std::string& where,
                       std::vector<std::string>& found) {
  // A find reads like "Main.json/root/children/0/color: #10203040": object keys and array indexes
  // are joined by slashes after the file name.
  if (data.is_string() && data.get<std::string>().starts_with('#')) {
    found.push_back(where + ": " + data.get<std::string>());
  }
  // Iterating over a lone string or number yields that same value again, so without this return
  // the recursion would not end.
  if (!data.is_structured()) return;
  for (const auto& [key, value] : data.items()) CollectHexColours(value, where + "/" + key, found);
}

TEST(Palette, TheGamesScreenFilesNameEveryColour) {
  std::vector<std::string> hex;
  for (const auto& file : std::filesystem::directory_iterator(KOVRA_SOURCE_DIR "/assets/screens")) {
    CollectHexColours(engine::ReadScreenFile(file.path().string()), file.path().filename(), hex);
  }
  EXPECT_TRUE(hex.empty()) << "colours belong in assets/palette.json: "
                           << ::testing::PrintToString(hex);
}

// The registry is empty, so the data may use only built-in node types and no components of its
// own. The file name given here starts the path in error messages.
std::unique_ptr<engine::Node> Build(const json& data) {
  engine::ComponentRegistry registry;
  std::vector<engine::Component*> created;
  return engine::BuildNode(data, registry, created, "Test.json");
}

TEST(Palette, ScreenDataNamesColoursOrGivesThemInHex) {
  const auto box = Build(json::parse(R"({"name": "Box", "type": "image", "color": "box",
      "children": [{"name": "Label", "type": "text", "color": "#10203040", "shadow": "dim"}]})"));
  EXPECT_EQ(static_cast<engine::Image&>(*box).color, engine::PaletteColor("box"));
  const auto& label = static_cast<engine::Text&>(*box->children().front());
  // The hex digits are read in pairs as red, green, blue and alpha.
  EXPECT_EQ(label.color, (engine::Color{0x10, 0x20, 0x30, 0x40}));
  EXPECT_EQ(label.shadow, engine::PaletteColor("dim"));
}

TEST(Palette, AColourNameThePaletteLacksIsAScreenDataErrorAtItsNode) {
  try {
    Build(json::parse(R"({"name": "Box", "type": "image", "color": "mauve"})"));
    FAIL() << "an unknown colour name was accepted";
  } catch (const engine::ScreenDataError& e) {
    EXPECT_NE(std::string(e.what()).find("Test.json/Box"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("'mauve'"), std::string::npos) << e.what();
  }
}

}  // namespace
