#include "headless/image_library.h"

#include <dlfcn.h>

#include <stdexcept>

namespace headless {
namespace {

template <class Fn>
bool Resolve(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

ImageLibrary Load() {
  // Kept loaded for the rest of the run.
  void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    throw std::runtime_error(std::string("the image library cannot be loaded: ") + dlerror());
  }
  ImageLibrary calls{};
  if (!Resolve(library, "IMG_Load", calls.Load) ||
      !Resolve(library, "IMG_SavePNG", calls.SavePNG)) {
    throw std::runtime_error("the image library lacks a call the screenshots make");
  }
  return calls;
}

}  // namespace

const ImageLibrary& OpenImageLibrary() {
  // A failed load throws out of the initialiser, and the next call tries again.
  static const ImageLibrary calls = Load();
  return calls;
}

}  // namespace headless
