// Text that comes from outside the game (a save file, a path) made safe to put
// into a message: one line, of bounded length.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` with every control character written as an escape ("\n", "\r", "\t",
// "\x1B"), so that the message stays on one line.
std::string EscapeControls(std::string_view text);

// `text` cut to at most `cap` bytes (marked by "..."), then escaped, for a
// name or value read from a file.
std::string OutsideText(std::string_view text, std::size_t cap = 64);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values
// past U+10FFFF), as JSON writers require.
bool IsValidUtf8(std::string_view text);
