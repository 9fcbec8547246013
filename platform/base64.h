// Base64 (RFC 4648, with padding) for bytes carried in JSON texts.
#pragma once

#include <optional>
#include <string>

namespace platform {

std::string Base64Encode(const std::string& bytes);

// Nothing for a text that is not padded base64.
std::optional<std::string> Base64Decode(const std::string& text);

}  // namespace platform
