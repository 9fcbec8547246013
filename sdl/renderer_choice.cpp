/*
 * Parses the renderer setting and judges from environment variables, device nodes or a renderer
 * name whether OpenGL runs on the CPU.
 */
#include "sdl/renderer_choice.h"

#include <cstdlib>
#include <filesystem>

namespace sdl {
namespace {

// An unset variable gives a null pointer, which a std::string must not be built from, so it reads
// as empty.
std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool HasRenderNode() {
  // With an error code, a missing /dev/dri yields an empty iteration instead of an exception, and
  // so no render node.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

std::optional<RendererChoice> ParseRendererChoice(const std::string& text) {
  if (text == "auto") return RendererChoice::kAuto;
  if (text == "software") return RendererChoice::kSoftware;
  if (text == "accelerated") return RendererChoice::kAccelerated;
  return std::nullopt;
}

bool OpenGlIsSoftwareOnly() {
  const std::string forced = Getenv("LIBGL_ALWAYS_SOFTWARE");
  // "0" and "false" only mean not forced; the driver name and the render node then decide.
  if (!forced.empty() && forced != "0" && forced != "false") return true;
  if (IsSoftwareRasterizer(Getenv("GALLIUM_DRIVER"))) return true;
  return !HasRenderNode();
}

bool IsSoftwareRasterizer(const std::string& glRenderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (glRenderer.find(name) != std::string::npos) return true;
  }
  return false;
}

}  // namespace sdl
