/*
 * Draws random bytes from OpenSSL and writes them as hex for secrets and player ids, and computes
 * SHA-256 digests; a failure throws, so no partial value is returned.
 */
#include "server/secrets.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace server {
namespace {

std::string RandomHex(std::size_t bytes) {
  std::array<unsigned char, 64> raw{};
  // The size check keeps RAND_bytes inside the 64-byte buffer; only a return of 1 means success.
  if (bytes > raw.size() || RAND_bytes(raw.data(), static_cast<int>(bytes)) != 1) {
    throw std::runtime_error("the random source failed");
  }
  std::string hex;
  for (std::size_t i = 0; i < bytes; ++i) {
    hex += "0123456789abcdef"[raw[i] >> 4];
    hex += "0123456789abcdef"[raw[i] & 0xf];
  }
  return hex;
}

}  // namespace

std::string NewSecret() {
  return RandomHex(32);
}

std::string NewPlayerId() {
  std::string id = "p";
  id += RandomHex(8);
  return id;
}

std::string Sha256(const std::string& text) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  // The digest can contain zero bytes, so its length is passed explicitly.
  return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

}  // namespace server
