// The three help pages of the play screen (tapping, merging, items and undo):
// writes their texts in the chosen language and shows one page at a time. The
// page last chosen stays while the help panel is hidden and shown again.
#pragma once

#include "engine/component.h"
#include "engine/node.h"

class ClsPlayHelp : public engine::Component, public engine::InstanceSlot<ClsPlayHelp> {
 public:
  engine::Node* ImgHelp1 = nullptr;
  engine::Node* ImgHelp2 = nullptr;
  engine::Node* ImgHelp3 = nullptr;
  engine::Text* txtH1Desc = nullptr;
  engine::Text* txtH2Desc1 = nullptr;
  engine::Text* txtH2Desc2 = nullptr;
  engine::Text* txtH3Desc01 = nullptr;
  engine::Text* txtH3Desc02 = nullptr;
  engine::Text* txtH3Desc03 = nullptr;
  engine::Text* txtH3Desc1 = nullptr;
  engine::Text* txtH3Desc2 = nullptr;
  engine::Text* txtH3Desc3 = nullptr;
  engine::Text* txtH3Desc4 = nullptr;

  // Claims the slot and finds the pages and texts by their field names.
  void Awake() override;
  // Writes the texts and opens page 1, before the panel is first seen.
  void Start() override;

  // Writes every page text from its row of ClsData::G_Lang_S.
  void PlayHelpWrite();
  // Shows page 1 only.
  void ShowImg1();
  // Shows page 2 only.
  void ShowImg2();
  // Shows page 3 only.
  void ShowImg3();

 private:
  void ShowOnly(const engine::Node* page);
};
