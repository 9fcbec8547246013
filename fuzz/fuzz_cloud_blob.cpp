// The cloud saved games: every record reader takes the blob or refuses it with
// a BlobError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/cloud_blob.h"

namespace {

template <class Read>
void Try(Read read) {
  try {
    read();
  } catch (const cloud_blob::BlobError&) {
    // Refused: the cloud load keeps what the game holds.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Try([&] { cloud_blob::PlaySettingFromJson(text); });
  Try([&] { cloud_blob::GamePlayTotalFromJson(text); });
  Try([&] { cloud_blob::RankRowFromJson(text); });
  return 0;
}
