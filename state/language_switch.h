// Changing the language while a screen is shown: the shared table is refilled
// and every component that shows texts in the chosen language rewrites them.
#pragma once

#include <cstdint>

#include "engine/engine.h"

// A component with texts in the chosen language; told when the player changes it.
class LanguageListener {
 public:
  // Rewrites the component's texts in ClsData.PlaySetting.LangSelect's language.
  virtual void OnLanguageChanged() = 0;

 protected:
  ~LanguageListener() = default;
};

// Sets ClsData.PlaySetting.LangSelect; when that changes its value, refills
// ClsData.G_Lang_S and tells every listener of the active screen and of the
// persistent objects.
void SwitchLanguage(engine::Engine& engine, std::int32_t langSelect);
