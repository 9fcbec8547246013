// The one way a lower folder calls up into a folder above it: a hook.
//
// The lower folder declares the hook, an interface of the calls it makes, on a
// slot of its own. The upper folder's component that serves the calls derives
// from the hook and calls Serve() when it wakes; the slot empties when that
// object ends with its screen. The caller reaches the hook through current(),
// and does nothing while the slot is empty, so every folder below runs, and is
// tested, on its own.
//
//   // board/play_hooks.h (below)
//   class ItemTextsHook : public engine::HookSlot<ItemTextsHook> {
//    public:
//     virtual void SetBonusText() = 0;
//   };
//
//   // play_screen/cls_item_text.* (above)
//   class ClsItemText : public engine::Component, public ItemTextsHook { ... };
//   void ClsItemText::Awake() { if (ClaimInstance()) Serve(); ... }
//
//   // board/cls_play.cpp (the call)
//   if (ItemTextsHook* texts = ItemTextsHook::current()) texts->SetBonusText();
#pragma once

namespace engine {

// One slot per hook: the object that serves it, or none.
template <class Hook>
class HookSlot {
 public:
  // The object serving the hook; nullptr while none does.
  static Hook* current() { return current_; }

 protected:
  HookSlot() = default;
  ~HookSlot() {
    if (owner_ == this) {
      owner_ = nullptr;
      current_ = nullptr;
    }
  }
  HookSlot(const HookSlot&) = delete;
  HookSlot& operator=(const HookSlot&) = delete;

  // Makes this object the one the hook's calls reach, until it ends.
  void Serve() {
    owner_ = this;
    current_ = static_cast<Hook*>(this);
  }

 private:
  inline static HookSlot* owner_ = nullptr;
  inline static Hook* current_ = nullptr;
};

}  // namespace engine
