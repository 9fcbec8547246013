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

}  // namespace platform
