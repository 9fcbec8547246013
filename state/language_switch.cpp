/*
 * Switches the language in a fixed order: setting, shared table, then listeners, found by walking
 * the node trees depth first.
 */
#include "state/language_switch.h"

#include "state/cls_data.h"
#include "state/cls_lang.h"

namespace {

void TellListeners(const engine::Node& node) {
  for (const auto& component : node.components()) {
    if (auto* listener = dynamic_cast<LanguageListener*>(component.get())) {
      listener->OnLanguageChanged();
    }
  }
  for (const auto& child : node.children()) TellListeners(*child);
}

}  // namespace

void SwitchLanguage(engine::Engine& engine, std::int32_t langSelect) {
  if (langSelect == ClsData::PlaySetting.LangSelect) return;
  ClsData::PlaySetting.LangSelect = langSelect;
  // Refilled before any listener is told, so that one copying rows from the table gets the new
  // language.
  ClsLang::LoadLangData();
  if (engine::Screen* screen = engine.activeScreen()) TellListeners(screen->root());
  TellListeners(engine.persistentRoot());
}
