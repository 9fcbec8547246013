/*
 * Picks between SDL's accelerated and software renderers in two rounds: a check made before
 * anything is created, then, for an automatic choice, a look at the driver SDL actually took,
 * which can still send the window back to software.
 */
#include "sdl/window_renderer.h"

#include <string>

#include "platform/system.h"

namespace sdl {
namespace {

// Needs a current OpenGL context, which SDL's own OpenGL renderer has just made. Empty when the
// function or the name cannot be had.
std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  // Keeps SDL from putting an OpenGL texture behind the window's surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// An accelerated renderer, unless it turns out to run on a software rasterizer
// and the choice was automatic.
SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window, RendererChoice choice) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) {
    platform::ConsoleWrite(std::string("kovra: no accelerated renderer (") + SDL_GetError() +
                           "); drawing in software");
    return CreateSoftwareRenderer(window);
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const std::string name = info.name ? info.name : "";
  // Other drivers have no GL name to ask for; "opengles2" passes the prefix test too.
  if (choice == RendererChoice::kAuto && name.starts_with("opengl") &&
      IsSoftwareRasterizer(GlRendererName())) {
    // SDL allows a window one renderer at a time, so the first must go before the second is made.
    SDL_DestroyRenderer(renderer);
    return CreateSoftwareRenderer(window);
  }
  return renderer;
}

}  // namespace

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, RendererChoice choice) {
  if (choice == RendererChoice::kSoftware ||
      (choice == RendererChoice::kAuto && OpenGlIsSoftwareOnly())) {
    return CreateSoftwareRenderer(window);
  }
  return CreateAcceleratedRenderer(window, choice);
}

}  // namespace sdl
