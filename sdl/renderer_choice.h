// Which SDL renderer the window draws with. Where the only OpenGL is a software
// rasterizer, SDL's own software renderer costs about a tenth of the CPU per
// frame and far less memory, so the automatic choice takes it there.
#pragma once

#include <optional>
#include <string>

namespace sdl {

enum class RendererChoice { kAuto, kSoftware, kAccelerated };

// "auto", "software" or "accelerated"; nothing for any other text.
std::optional<RendererChoice> ParseRendererChoice(const std::string& text);

// What the machine tells before any window exists: the software rasterizer is
// forced (LIBGL_ALWAYS_SOFTWARE, GALLIUM_DRIVER=llvmpipe/softpipe) or there is
// no GPU render node (/dev/dri/renderD*).
bool OpenGlIsSoftwareOnly();

// Whether an OpenGL renderer string names a software rasterizer (llvmpipe, softpipe, swrast).
bool IsSoftwareRasterizer(const std::string& glRenderer);

}  // namespace sdl
