// Tells a desktop player why the game cannot start, where a message on the
// terminal would go unseen (a start from the desktop's menu).
#pragma once

#include <string>

namespace sdl {

// Shows `message` in an error dialog; does nothing where no display can show one.
void ShowErrorDialog(const std::string& message);

}  // namespace sdl
