// Bearer secrets: 256 random bits from the operating system's generator, shown
// as 64 hex digits; only their SHA-256 is stored.
#pragma once

#include <string>

namespace server {

// A new secret, 64 lowercase hex digits.
std::string NewSecret();

// The SHA-256 of `text`, 32 raw bytes.
std::string Sha256(const std::string& text);

// A new player id: "p" and 16 hex digits.
std::string NewPlayerId();

}  // namespace server
