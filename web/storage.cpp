/*
 * Holds one callback in a static slot until the exported function, signalled from outside, takes
 * it out and runs it.
 */
#include "web/storage.h"

#include <emscripten.h>

#include <utility>

// In page_library.js.
extern "C" void kovra_mount_idbfs(const char* folder);
extern "C" void kovra_sync_idbfs();

namespace web {
namespace {

std::function<void()>& Ready() {
  static std::function<void()> ready;
  return ready;
}

}  // namespace

void MountPersistentFolder(const std::string& folder, std::function<void()> ready) {
  // Stored before the mount can signal; a callback still waiting is replaced.
  Ready() = std::move(ready);
  kovra_mount_idbfs(folder.c_str());
}

void FlushPersistentFolder() {
  kovra_sync_idbfs();
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void kovra_storage_ready() {
  // Emptied before the call, so a repeated signal does nothing and the callback may mount again.
  if (auto ready = std::exchange(web::Ready(), {})) ready();
}
