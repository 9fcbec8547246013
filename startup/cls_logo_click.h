// The version popup's buttons.
#pragma once

#include "engine/component.h"

class ClsLogoClick : public engine::Component {
 public:
  // Opens the store page of the app, then quits.
  void PopUpVersionClick();
  // Closes the popup and frees the start tap.
  void PopUpCloseClick();
};
