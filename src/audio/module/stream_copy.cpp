/*
 * Copies a source's audio packets unchanged through a PacketWriter, passing ADTS AAC first through
 * aac_adtstoasc. When filtering, the writer is opened with the filter's output parameters, which
 * hold the configuration the filter built. Each written packet's times track the first start and
 * the latest end, and these give the copied length. A song with no timed packet, or one short of
 * its length, is blamed on the source, and the file's end is then not written.
 */
#include "audio/module/stream_copy.h"

#include <algorithm>

#include "audio/module/packet_writer.h"

namespace tunelark::audio {
namespace {

// Raw AAC carries an ADTS header on every frame; MP4 wants the bare frames
// and the decoder's configuration once, which this filter makes of them.
Failure OpenAdtsFilter(const AVStream& stream, BitstreamFilter& filter) {
  const AVBitStreamFilter* adtsToAsc = av_bsf_get_by_name("aac_adtstoasc");
  AVBSFContext* context = nullptr;
  if (adtsToAsc == nullptr || av_bsf_alloc(adtsToAsc, &context) < 0) return "this system's FFmpeg has no aac_adtstoasc";
  filter.reset(context);
  if (avcodec_parameters_copy(context->par_in, stream.codecpar) < 0) return "out of memory";
  // The filter needs the input time base before av_bsf_init; its output keeps the same time base,
  // which is passed on to the writer.
  context->time_base_in = stream.time_base;
  if (const int error = av_bsf_init(context); error < 0) return "its AAC cannot be rewrapped (" + AvError(error) + ")";
  return std::nullopt;
}

}  // namespace

Failure CopyStream(AudioSource& source, const char* path, const OutputKind& kind, double& seconds, bool& sourceFault) {
  sourceFault = false;
  const AVStream& input = *source.Stream();
  BitstreamFilter filter;
  if (source.IsAdts()) {
    if (auto failure = OpenAdtsFilter(input, filter)) return failure;
  }
  std::unique_ptr<PacketWriter> output;
  if (auto failure = OpenPacketWriter(path, kind, filter ? *filter->par_out : *input.codecpar, input.time_base,
                                      output)) {
    return failure;
  }

  Packet packet(av_packet_alloc());
  if (!packet) return "out of memory";
  std::int64_t first = AV_NOPTS_VALUE;
  std::int64_t end = 0;
  // Times are read before Write because the writer may rescale the packet in place. The unref then
  // leaves the packet empty for the next read.
  const auto write = [&](AVPacket* out) -> Failure {
    if (out->pts != AV_NOPTS_VALUE) {
      if (first == AV_NOPTS_VALUE) first = out->pts;
      // The largest end is kept in case packets arrive out of order; for example, pts 0 and 1024,
      // each lasting 1024, give an end of 2048.
      end = std::max(end, out->pts + out->duration);
    }
    Failure failure = output->Write(*out);
    av_packet_unref(out);
    return failure;
  };
  Failure readFailure;
  bool more = true;
  while (more) {
    more = source.NextPacket(packet.get(), readFailure);
    if (!filter) {
      if (!more) break;
      if (auto failure = write(packet.get())) return failure;
      continue;
    }
    // Once reading ends, a null packet tells the filter to flush, so its last packets are received
    // below; `more` is then false and the loop stops.
    if (const int error = av_bsf_send_packet(filter.get(), more ? packet.get() : nullptr); error < 0) {
      av_packet_unref(packet.get());
      return "its AAC cannot be rewrapped (" + AvError(error) + ")";
    }
    while (av_bsf_receive_packet(filter.get(), packet.get()) == 0) {
      if (auto failure = write(packet.get())) return failure;
    }
  }
  // In source time base units; for example, a first time of 0 and an end of 441000 at 1/44100 give
  // 10 seconds.
  seconds = first == AV_NOPTS_VALUE ? 0 : static_cast<double>(end - first) * av_q2d(input.time_base);
  // A read failure is reported only when no timed packet came; otherwise Shortfall judges the
  // length that was copied.
  Failure songFailure = first == AV_NOPTS_VALUE ? Failure(readFailure.value_or("it holds no audio packets"))
                                                : source.Shortfall(seconds);
  if (songFailure) {
    sourceFault = true;
    return songFailure;
  }
  return output->End();
}

}  // namespace tunelark::audio
