/*
 * Keeps one listener pointer for the whole program; while it is null, notices go to a do-nothing
 * object.
 */
#include "board/play_notices.h"

namespace {

PlayNotices*& Installed() {
  static PlayNotices* listener = nullptr;
  return listener;
}

}  // namespace

void PlayNotices::Install(PlayNotices* listener) {
  Installed() = listener;
}

PlayNotices& PlayNotices::Get() {
  static PlayNotices nobody;
  return Installed() ? *Installed() : nobody;
}
