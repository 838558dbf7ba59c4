#include "resolver/found_audio_address.h"

#include "net/address.h"

namespace tunelark {

bool FoundAudioAddress(std::string_view download) {
  if (download.empty()) return false;
  const auto parts = SplitAddress(CanonicalizeAddress(download));
  // Text that SplitAddress cannot split still counts as found; only a parsed address with a bare
  // "/" target is refused.
  return !parts || parts->target != "/";
}

}  // namespace tunelark
