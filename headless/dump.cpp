/*
 * Turns the running game into one JSON object by walking the node trees and then asking each
 * provider for its section. The active screen is walked before the persistent objects, so its
 * entry wins when both show the same name.
 */
#include "headless/dump.h"

namespace headless {
namespace {

void CollectTexts(const engine::Node& node, nlohmann::json& texts) {
  // An inactive node hides its whole subtree, so the walk stops here even if children are active
  // themselves.
  if (!node.activeSelf()) return;
  if (const auto* text = dynamic_cast<const engine::Text*>(&node)) {
    if (!text->name().empty() && !texts.contains(text->name())) texts[text->name()] = text->text;
  }
  for (const auto& child : node.children()) CollectTexts(*child, texts);
}

nlohmann::json BoxJson(const engine::Rect& r) {
  return nlohmann::json::array({r.x, r.y, r.w, r.h});
}

// What a player taps: buttons, switches and sliders.
bool IsControl(const engine::Node& node) {
  switch (node.kind()) {
    case engine::NodeKind::kButton:
    case engine::NodeKind::kToggle:
    case engine::NodeKind::kSlider:
      return true;
    default:
      return false;
  }
}

// Every shown object's box on the screen, a text's ink and drawn font size, and
// whether it is a control; the first of a name wins.
void CollectLayout(const engine::Node& node, const engine::Engine& game, nlohmann::json& layout) {
  if (!node.activeSelf()) return;
  if (!node.name().empty() && !layout.contains(node.name())) {
    // The root is centred on the screen: for 1440 x 2560 the point passed is (720, 1280).
    const engine::Rect box = node.ScreenRect({game.screenWidth() / 2, game.screenHeight() / 2});
    nlohmann::json entry = {{"box", BoxJson(box)}};
    if (const auto* text = dynamic_cast<const engine::Text*>(&node)) {
      engine::Rect ink = text->Layout(game.textMeasure(), {box.w, box.h}).ink;
      // The ink is measured relative to the text's own box, so the box's corner is added: ink at x
      // 5 in a box at x 100 is written as 105.
      ink.x += box.x;
      ink.y += box.y;
      entry["ink"] = BoxJson(ink);
      entry["fontSize"] = text->Layout(game.textMeasure(), {box.w, box.h}).fontSize;
    }
    if (IsControl(node)) entry["taps"] = true;
    layout[node.name()] = std::move(entry);
  }
  for (const auto& child : node.children()) CollectLayout(*child, game, layout);
}

}  // namespace

nlohmann::json BuildDump(const engine::Engine& game, const engine::DumpProviders& providers) {
  nlohmann::json dump;
  dump["screen"] = game.activeScreenName();
  nlohmann::json texts = nlohmann::json::object();
  if (const engine::Screen* screen = game.activeScreen()) CollectTexts(screen->root(), texts);
  CollectTexts(game.persistentRoot(), texts);
  dump["texts"] = std::move(texts);
  nlohmann::json layout = nlohmann::json::object();
  if (const engine::Screen* screen = game.activeScreen())
    CollectLayout(screen->root(), game, layout);
  // Starts at the children, so the persistent root itself gets no layout entry.
  for (const auto& child : game.persistentRoot().children()) CollectLayout(*child, game, layout);
  dump["layout"] = std::move(layout);
  for (const auto& [name, provider] : providers.entries()) {
    nlohmann::json section = provider();
    // A null section is dropped, so its key is absent from the dump rather than present as null.
    if (!section.is_null()) dump[name] = std::move(section);
  }
  return dump;
}

}  // namespace headless
