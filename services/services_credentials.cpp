/*
 * Keeps one sign-in as a small JSON file bound to one server URL. Saving fills and syncs a
 * temporary file beside the real one, then renames it into place, so a failed write leaves the
 * previous sign-in readable. Loading answers nullopt for a file it cannot use, while a failed save
 * throws.
 */
#include "services/services_credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace services {
namespace {

constexpr std::size_t kMaxFileBytes = 4096;

void WriteAll(int fd, const std::string& text, const std::string& path) {
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped.
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) throw std::runtime_error("the sign-in file " + path + " cannot be written");
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::optional<Credentials> LoadCredentials(const std::string& path, const std::string& serverUrl) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra byte exposes an oversized file: 4096 bytes pass, while a longer file fills all 4097
  // and is refused.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxFileBytes) return std::nullopt;
  // With exceptions off, malformed text gives a discarded value, which the object check refuses.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  Credentials c;
  // A missing key yields an empty string, but a key holding another type, such as a number,
  // throws.
  try {
    c.serverUrl = json.value("server_url", "");
    c.playerId = json.value("player_id", "");
    c.displayName = json.value("display_name", "");
    c.deviceKey = json.value("device_key", "");
    c.token = json.value("token", "");
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  if (c.serverUrl != serverUrl || c.playerId.empty()) return std::nullopt;
  return c;
}

void SaveCredentials(const std::string& path, const Credentials& c) {
  const std::string text = nlohmann::json{
      {"server_url", c.serverUrl},
      {"player_id", c.playerId},
      {"display_name", c.displayName},
      {"device_key", c.deviceKey},
      {"token", c.token}}.dump();
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("the sign-in file " + path + " cannot be written");
  try {
    fchmod(fd, 0600);  // an older file of other permissions is made owner-only too
    WriteAll(fd, text, path);
    // Synced before the rename, so that a crash cannot leave the real name on contents that never
    // reached the disk.
    if (fsync(fd) != 0) throw std::runtime_error("the sign-in file " + path + " cannot be synced");
  } catch (...) {
    close(fd);
    unlink(temporary.c_str());
    throw;
  }
  close(fd);
  // Both names are in the same directory, so the rename replaces the old file in one step.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    throw std::runtime_error("the sign-in file " + path + " cannot be replaced");
  }
}

}  // namespace services
