// Screen files the engine must refuse with its own error, naming the node and
// the problem: numbers no object can take and JSON no parser can hold.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/screen.h"
#include "support/temp_dir.h"

namespace {

// Reads and builds `text` as a screen file; the error's message, or "" when it builds.
std::string Refusal(const std::string& text) {
  // The reader takes a path, so the text goes through a real file, which must last until the build
  // is done.
  TempDir dir;
  const std::string path = dir.Write("Test.json", text);
  // Only the engine's own error is turned into a message. Another exception, such as one from the
  // JSON library, escapes and fails the test.
  try {
    const nlohmann::json data = engine::ReadScreenFile(path);
    engine::ComponentRegistry registry;
    std::vector<engine::Component*> created;
    engine::BuildNode(data["root"], registry, created, "Test.json");
    return "";
  } catch (const engine::ScreenDataError& e) {
    return e.what();
  }
}

TEST(ScreenData, NumbersOutsideWhatTheyBecomeAreRefusedAtTheirNode) {
  struct Case {
    const char* node;
    const char* refusal;  // "" when it builds
  };
  // The cases sit on both sides of the limits. 2147483647 is the largest int and builds, while
  // -2147483649 is one below the smallest. 3.4e38 still fits a float, whose largest value is about
  // 3.403e38, and 1e39 does not.
  const Case cases[] = {
      {R"("type": "text", "fontSize": 1e20)", "Test.json/N: 'fontSize' is out of range"},
      {R"("type": "text", "fontSize": -2147483649)", "Test.json/N: 'fontSize' is out of range"},
      {R"("type": "text", "fontSize": 2147483647)", ""},
      {R"("type": "text", "fontSize": "big")", "Test.json/N: 'fontSize' must be a number"},
      {R"("pos": [1e39, 0])", "Test.json/N: 'pos' is out of range"},
      {R"("scale": -1e300)", "Test.json/N: 'scale' is out of range"},
      {R"("size": [3.4e38, 1])", ""},
      {R"("opacity": 1e40)", "Test.json/N: 'opacity' is out of range"},
      {R"("type": "image", "fillAmount": 1e300)", "Test.json/N: 'fillAmount' is out of range"},
      {R"("type": "slider", "max": -1e300)", "Test.json/N: 'max' is out of range"},
  };
  for (const Case& c : cases) {
    // The fragment becomes the node's remaining members, as in {"root": {"name": "N", "opacity":
    // 1e40}}.
    EXPECT_EQ(Refusal(std::string(R"({"root": {"name": "N", )") + c.node + "}}"), c.refusal)
        << c.node;
  }
}

TEST(ScreenData, JsonThatNoParserCanHoldIsTheReadersOwnError) {
  // The texts are a number too large even for a double, a file that breaks off, and a byte that is
  // not UTF-8.
  for (const char* text :
       {R"({"root": {"name": "N", "size": [1, 1e400]}})", R"({"root": {"name": "N")", "\xff"}) {
    EXPECT_NE(Refusal(text).find("Test.json: not valid JSON"), std::string::npos) << text;
  }
}

TEST(ScreenData, AnErrorDeepInLongNamesNamesItsPathShortly) {
  const std::string longName(100 * 1024, 'n');
  std::string text = R"({"root": )";
  // Each round opens a node and its list of children, and the second loop closes as many, so the
  // bad node sits under 40 long names.
  for (int depth = 0; depth < 40; ++depth)
    text += R"({"name": ")" + longName + R"(", "children": [)";
  text += R"({"name": "Bad", "type": "sprocket"})";
  for (int depth = 0; depth < 40; ++depth) text += "]}";
  text += "}";
  const std::string refusal = Refusal(text);
  EXPECT_NE(refusal.find("/Bad: unknown node type 'sprocket'"), std::string::npos);
  // The names alone come to about 4 MB, so the limit leaves each level roughly 200 bytes of the
  // message.
  EXPECT_LT(refusal.size(), 8 * 1024u) << "each name is shown cut short";
}

}  // namespace
