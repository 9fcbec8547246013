// The version popup: writes the notice and shows it at once when the version
// read brings one.
#pragma once

#include "engine/component.h"
#include "engine/node.h"

class GoogleVersion : public engine::Component, public engine::InstanceSlot<GoogleVersion> {
 public:
  void Awake() override;

  // Writes the notice of ClsData.VerKind in the player's language and shows the popup.
  void VersionUPShow();
  // Whether the screen has the popup's objects.
  bool CanShow() const { return PanVersion && VersionDesc; }

 private:
  engine::Node* PanVersion = nullptr;
  engine::Node* btnVersionCancel = nullptr;
  engine::Text* VersionDesc = nullptr;
};
