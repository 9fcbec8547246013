// The remote version value as the database sends it (a JSON body), then its
// text against the app's own version: any body gives a notice kind of 0, 1 or 2.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/realtime_database.h"
#include "startup/version_notice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> value = platform::DatabaseValueText(body);
  for (const std::string& remote : {body, value.value_or("")}) {
    for (const char* local : {"1.0.3", "0.1.0", "2.10.7.1"}) {
      const VersionNotice notice = DecideVersionNotice(local, remote);
      if (notice.kind < 0 || notice.kind > 2) std::abort();
    }
    ParseWholeNumber(remote);
  }
  return 0;
}
