// A song's audio packets copied as they are into another container (AAC
// in MP4 or ADTS into M4A, MP3 out of a video file): no decoding, no loss.
#pragma once

#include "audio/module/audio_source.h"
#include "audio/module/output_kind.h"

namespace tunelark::audio {

// Copies the source's audio stream into `path` as `kind`; `seconds` gets
// the length copied. `sourceFault` tells whether a failure lies with the
// song rather than with writing the new file.
Failure CopyStream(AudioSource& source, const char* path, const OutputKind& kind, double& seconds, bool& sourceFault);

}  // namespace tunelark::audio
