/*
 * Awake must run before Start: it saves the English form from the node's text, which Start
 * overwrites on each language change.
 */
#include "state/lang_text.h"

#include "engine/node.h"
#include "state/cls_data.h"

void LangText::Awake() {
  if (auto* text = dynamic_cast<engine::Text*>(&node())) english_ = text->text;
  korean_ = props().is_object() ? props().value("ko", english_) : english_;
}

void LangText::Start() {
  if (auto* text = dynamic_cast<engine::Text*>(&node())) {
    text->text = ClsData::PlaySetting.LangSelect == 1 ? korean_ : english_;
  }
}
