#include "headless/image_library.h"

#include <stdexcept>

#include "platform/shared_library.h"

namespace headless {
namespace {

ImageLibrary Load() {
  // Kept loaded for the rest of the run.
  std::string error;
  void* library = platform::OpenSharedLibrary("libSDL2_image-2.0.so.0", "the image library", error);
  if (!library) throw std::runtime_error(error);
  ImageLibrary calls{};
  if (!platform::ResolveCall(library, "IMG_Load", calls.Load) ||
      !platform::ResolveCall(library, "IMG_SavePNG", calls.SavePNG)) {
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
