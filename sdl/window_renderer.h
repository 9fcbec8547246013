// Makes the window's renderer as the --renderer choice says.
#pragma once

#include <SDL.h>

#include "sdl/renderer_choice.h"

namespace sdl {

// Software when asked, or when automatic and the only OpenGL is a software
// rasterizer (told by the machine beforehand, or by the GL renderer string once an
// accelerated renderer exists); accelerated otherwise, falling back to software
// when it cannot be made. Null when no renderer can be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, RendererChoice choice);

}  // namespace sdl
