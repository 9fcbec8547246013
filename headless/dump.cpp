#include "headless/dump.h"

namespace headless {
namespace {

void CollectTexts(const engine::Node& node, nlohmann::json& texts) {
  if (!node.activeSelf()) return;
  if (const auto* text = dynamic_cast<const engine::Text*>(&node)) {
    if (!text->name().empty() && !texts.contains(text->name())) texts[text->name()] = text->text;
  }
  for (const auto& child : node.children()) CollectTexts(*child, texts);
}

}  // namespace

nlohmann::json BuildDump(const engine::Engine& game, const DumpProviders& providers) {
  nlohmann::json dump;
  dump["screen"] = game.activeScreenName();
  nlohmann::json texts = nlohmann::json::object();
  if (const engine::Screen* screen = game.activeScreen()) CollectTexts(screen->root(), texts);
  CollectTexts(game.persistentRoot(), texts);
  dump["texts"] = std::move(texts);
  for (const auto& [name, provider] : providers.entries()) {
    nlohmann::json section = provider();
    if (!section.is_null()) dump[name] = std::move(section);
  }
  return dump;
}

}  // namespace headless
