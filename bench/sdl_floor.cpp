// The floor a one-line script's start to exit is held against: a program that
// loads and starts SDL2, SDL2_ttf, SDL2_mixer and SDL2_image and ends.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

int main(int, char**) {
  if (SDL_Init(0) != 0 || TTF_Init() != 0) return 1;
  Mix_Init(0);
  IMG_Init(IMG_INIT_PNG);
  IMG_Quit();
  Mix_Quit();
  TTF_Quit();
  SDL_Quit();
  return 0;
}
