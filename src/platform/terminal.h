// Whether a person is likely watching standard error: only a terminal gets
// the progress line drawn in place.
#pragma once

namespace tunelark {

bool StandardErrorIsTerminal();

}  // namespace tunelark
