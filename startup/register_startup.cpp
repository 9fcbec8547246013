/*
 * Gives the start-up component classes and three of their tap methods the text names they are
 * registered under; the compiler checks the method pointers, not the spelling of the names.
 */
#include "startup/register_startup.h"

#include "startup/cls_logo.h"
#include "startup/cls_logo_click.h"
#include "startup/google_version.h"
#include "startup/loading_scene_manager.h"

void RegisterStartupComponents(engine::ComponentRegistry& registry) {
  registry.Add<ClsLogo>("ClsLogo").Handler("GameStartClick", &ClsLogo::GameStartClick);
  registry.Add<GoogleVersion>("GoogleVersion");
  registry.Add<LoadingSceneManager>("LoadingSceneManager");
  registry.Add<ClsLogoClick>("ClsLogoClick")
      .Handler("PopUpVersionClick", &ClsLogoClick::PopUpVersionClick)
      .Handler("PopUpCloseClick", &ClsLogoClick::PopUpCloseClick);
}
