/*
 * Passes the message to SDL's simple message box, with no parent window, and ignores the result.
 */
#include "sdl/error_dialog.h"

#include <SDL.h>

namespace sdl {

void ShowErrorDialog(const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kovra", message.c_str(), nullptr);
}

}  // namespace sdl
