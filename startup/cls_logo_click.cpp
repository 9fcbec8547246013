#include "startup/cls_logo_click.h"

#include <stdexcept>

#include "engine/engine.h"
#include "platform/http_client.h"
#include "platform/system.h"
#include "startup/cls_logo.h"
#include "state/log_mgr.h"

void ClsLogoClick::PopUpVersionClick() {
  CatchAll("ClsLogoClick::PopUpVersionClick Error=", [this] {
    if (!ClsLogo::instance) throw std::runtime_error("the start-up screen is gone");
    const std::string& url = ClsLogo::instance->Appurl;
    // Only a web address goes to the opener: never a file or a program.
    if (!platform::IsHttpUrl(url)) {
      throw std::runtime_error("the store page URL must start with http:// or https://");
    }
    // A player whose store page did not open keeps the game, to try again.
    if (!platform::OpenUrl(url)) throw std::runtime_error("the store page could not be opened");
    engine().Quit();
  });
}

void ClsLogoClick::PopUpCloseClick() {
  CatchAll("ClsLogoClick::PopUpCloseClick Error=", [] {
    if (!ClsLogo::instance) throw std::runtime_error("the start-up screen is gone");
    ClsLogo::instance->PopUpCloseClick();
  });
}
