// The game's data folder in the browser's IndexedDB (emscripten's IDBFS), so that
// saves outlive the page.
#pragma once

#include <functional>
#include <string>

namespace web {

// Mounts IndexedDB at `folder`, loads what it holds and asks the browser to keep
// it (navigator.storage.persist()); then calls `ready` from the browser's loop.
// A browser without IndexedDB still runs, with saves that end with the page.
void MountPersistentFolder(const std::string& folder, std::function<void()> ready);

// Writes the folder's changes to IndexedDB. One write runs at a time; asked for
// meanwhile, another follows it.
void FlushPersistentFolder();

}  // namespace web
