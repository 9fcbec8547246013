// A library the game opens only when it first needs it, and its calls found by
// name. An opened library stays loaded for the rest of the run.
#pragma once

#include <dlfcn.h>

#include <string>

namespace platform {

// Opens the library `soname`; on failure null, with `error` naming `what` and why.
inline void* OpenSharedLibrary(const char* soname, const std::string& what, std::string& error) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) error = what + " cannot be loaded: " + dlerror();
  return library;
}

// Points `fn` at the library's call `name`; false when the library lacks it.
template <class Fn>
bool ResolveCall(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

// A library's calls once found, or why they could not be.
template <class Calls>
struct LibraryCalls {
  Calls calls{};
  std::string error;
  bool ok = false;

  // The calls, or null with `why` set to what went wrong.
  const Calls* Found(std::string& why) const {
    if (!ok) why = error;
    return ok ? &calls : nullptr;
  }
};

// Opens `soname` and fills its calls with `resolveAll(library, calls)`. The
// library stays loaded for the rest of the run, whatever the outcome: calls
// found in it may still be running on other threads.
template <class Calls, class ResolveAll>
LibraryCalls<Calls> OpenLibraryCalls(const char* soname, const std::string& what,
                                     ResolveAll resolveAll) {
  LibraryCalls<Calls> opened;
  void* library = OpenSharedLibrary(soname, what, opened.error);
  if (!library) return opened;
  if (resolveAll(library, opened.calls)) {
    opened.ok = true;
  } else {
    opened.error = what + " lacks a call the game makes";
  }
  return opened;
}

}  // namespace platform
