// The remote version text against the app's own: any text gives a notice kind
// of 0, 1 or 2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "startup/version_notice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string remote(reinterpret_cast<const char*>(data), size);
  for (const char* local : {"1.0.3", "0.1.0", "2.10.7.1"}) {
    const VersionNotice notice = DecideVersionNotice(local, remote);
    if (notice.kind < 0 || notice.kind > 2) std::abort();
  }
  ParseWholeNumber(remote);
  return 0;
}
