#include "audio/module/m4a_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "platform/c_file.h"

namespace tunelark::audio {
namespace {

// Packets a chunk holds: under a second of audio, which players read at once.
constexpr std::size_t kPacketsPerChunk = 32;
// The movie's own time scale, in which the edit and the track's length are told.
constexpr std::int64_t kMovieScale = 1000;
// The file type: an iTunes audio file, also ISO base media.
constexpr char kFileType[] = "M4A \0\0\x02\0M4A isomiso2";
constexpr std::uint32_t kFourGiB = std::numeric_limits<std::uint32_t>::max();
// A descriptor's length in the elementary stream box, always in four bytes
// as most writers give it.
constexpr std::size_t kDescriptorHead = 5;

// Boxes built in memory: each is opened with its type, and its size is
// filled in when it is closed.
class Boxes {
 public:
  void Open(const char* type) {
    open_.push_back(bytes_.size());
    U32(0);
    bytes_.append(type, 4);
  }
  void OpenFull(const char* type, int version, std::uint32_t flags) {
    Open(type);
    U32(static_cast<std::uint32_t>(version) << 24 | flags);
  }
  void Close() {
    const std::size_t at = open_.back();
    open_.pop_back();
    const auto size = static_cast<std::uint32_t>(bytes_.size() - at);
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>(size >> (24 - 8 * i));
  }
  void U8(std::uint32_t value) { bytes_.push_back(static_cast<char>(value)); }
  void U16(std::uint32_t value) { U8(value >> 8), U8(value); }
  void U24(std::uint32_t value) { U8(value >> 16), U16(value); }
  void U32(std::uint32_t value) { U16(value >> 16), U16(value); }
  void U64(std::uint64_t value) { U32(static_cast<std::uint32_t>(value >> 32)), U32(static_cast<std::uint32_t>(value)); }
  void Zeros(std::size_t count) { bytes_.append(count, '\0'); }
  void Text(const char* text, std::size_t size) { bytes_.append(text, size); }
  // The identity matrix of the movie and track headers.
  void Matrix() {
    for (const std::uint32_t value : {0x10000U, 0U, 0U, 0U, 0x10000U, 0U, 0U, 0U, 0x40000000U}) U32(value);
  }
  // A descriptor's tag and length inside the elementary stream box.
  void Descriptor(int tag, std::size_t length) {
    U8(static_cast<std::uint32_t>(tag));
    for (int shift = 21; shift > 0; shift -= 7) U8(0x80 | ((length >> shift) & 0x7F));
    U8(length & 0x7F);
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
  std::vector<std::size_t> open_;
};

void BigEndian(std::uint8_t* into, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) into[i] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
}

std::string Errno() { return std::strerror(errno); }

}  // namespace

M4aWriter::~M4aWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

Failure M4aWriter::Open(const char* path, const AVCodecParameters& audio, AVRational timeBase) {
  if (audio.codec_id != AV_CODEC_ID_AAC) return "an M4A file holds AAC audio only";
  if (audio.sample_rate <= 0) return "its audio states no sample rate";
  rate_ = audio.sample_rate;
  timeBase_ = timeBase;
  channels_ = audio.ch_layout.nb_channels;
  frameSamples_ = audio.frame_size > 0 ? audio.frame_size : 1024;
  config_.assign(audio.extradata, audio.extradata + audio.extradata_size);
  file_ = OpenCFile(path, "wb");
  if (file_ == nullptr) return "cannot create the converted file (" + Errno() + ")";
  // The file type, a free box where a media data box too long for 32 bits
  // puts its longer header, and the media data box's own header.
  Boxes start;
  start.Open("ftyp");
  start.Text(kFileType, sizeof kFileType - 1);
  start.Close();
  start.Open("free");
  start.Close();
  start.Open("mdat");
  const std::string bytes = start.Take();
  mdatAt_ = bytes.size() - 8;
  return Put(bytes.data(), bytes.size());
}

Failure M4aWriter::Put(const void* bytes, std::size_t size) {
  if (std::fwrite(bytes, 1, size, file_) != size) return "cannot write the file (" + Errno() + ")";
  return std::nullopt;
}

Failure M4aWriter::Write(AVPacket& packet) {
  // An encoder's first packets bring the configuration along.
  std::size_t newConfigSize = 0;
  if (const std::uint8_t* config = av_packet_get_side_data(&packet, AV_PKT_DATA_NEW_EXTRADATA, &newConfigSize)) {
    config_.assign(config, config + newConfigSize);
  }
  const std::int64_t time = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
  const AVRational samples{1, static_cast<int>(rate_)};
  if (!started_) {
    started_ = true;
    first_ = position_ = time == AV_NOPTS_VALUE ? 0 : av_rescale_q(time, timeBase_, samples);
  }
  std::int64_t delta = frameSamples_;
  if (time != AV_NOPTS_VALUE && packet.duration > 0) {
    // From the packet's end, so that rounding never adds up over hours.
    const std::int64_t end = av_rescale_q(time + packet.duration, timeBase_, samples);
    if (end > position_) delta = end - position_;
  }
  position_ += delta;
  const auto size = static_cast<std::uint32_t>(packet.size);
  if (sizes_.size() % kPacketsPerChunk == 0) chunks_.push_back(mdatAt_ + 8 + written_);
  sizes_.push_back(size);
  if (!runs_.empty() && runs_.back().delta == delta) {
    ++runs_.back().count;
  } else {
    runs_.push_back({1, static_cast<std::uint32_t>(delta)});
  }
  largest_ = std::max(largest_, size);
  const std::int64_t second = (position_ - first_) / rate_;
  if (second != second_) {
    second_ = second;
    secondBytes_ = 0;
  }
  secondBytes_ += size;
  busiestSecond_ = std::max(busiestSecond_, secondBytes_);
  written_ += size;
  return Put(packet.data, size);
}

std::string M4aWriter::MovieBox() const {
  const std::int64_t samples = position_ - first_;
  // What the encoder's delay hides from the start.
  const std::int64_t hidden = std::clamp<std::int64_t>(-first_, 0, samples);
  const std::uint64_t shown = av_rescale(samples - hidden, kMovieScale, rate_);
  const double seconds = static_cast<double>(samples) / static_cast<double>(rate_);
  const auto averageBits = static_cast<std::uint32_t>(seconds > 0 ? static_cast<double>(written_) * 8 / seconds : 0);
  const bool longOffsets = !chunks_.empty() && chunks_.back() > kFourGiB;
  const bool longDurations = static_cast<std::uint64_t>(samples) > kFourGiB || shown > kFourGiB;

  Boxes box;
  box.Open("moov");
  box.OpenFull("mvhd", longDurations ? 1 : 0, 0);
  const auto times = [&](std::uint64_t scale, std::uint64_t duration) {
    if (longDurations) {
      box.U64(0), box.U64(0), box.U32(static_cast<std::uint32_t>(scale)), box.U64(duration);
    } else {
      box.U32(0), box.U32(0), box.U32(static_cast<std::uint32_t>(scale)), box.U32(static_cast<std::uint32_t>(duration));
    }
  };
  times(kMovieScale, shown);
  box.U32(0x10000);  // rate 1.0
  box.U16(0x100);    // full volume
  box.Zeros(10);
  box.Matrix();
  box.Zeros(24);
  box.U32(2);  // the next track's number
  box.Close();

  box.Open("trak");
  box.OpenFull("tkhd", longDurations ? 1 : 0, 3);  // enabled, in the movie
  if (longDurations) {
    box.U64(0), box.U64(0), box.U32(1), box.U32(0), box.U64(shown);
  } else {
    box.U32(0), box.U32(0), box.U32(1), box.U32(0), box.U32(static_cast<std::uint32_t>(shown));
  }
  box.Zeros(8);
  box.U16(0);      // layer
  box.U16(1);      // the alternate group of audio
  box.U16(0x100);  // full volume
  box.U16(0);
  box.Matrix();
  box.U32(0), box.U32(0);  // no picture
  box.Close();
  if (hidden > 0) {
    box.Open("edts");
    box.OpenFull("elst", 0, 0);
    box.U32(1);
    box.U32(static_cast<std::uint32_t>(std::min<std::uint64_t>(shown, kFourGiB)));
    box.U32(static_cast<std::uint32_t>(hidden));
    box.U32(0x10000);  // at normal speed
    box.Close();
    box.Close();
  }

  box.Open("mdia");
  box.OpenFull("mdhd", longDurations ? 1 : 0, 0);
  times(static_cast<std::uint64_t>(rate_), static_cast<std::uint64_t>(samples));
  box.U16(0x55C4);  // language "und"
  box.U16(0);
  box.Close();
  box.OpenFull("hdlr", 0, 0);
  box.U32(0);
  box.Text("soun", 4);
  box.Zeros(12);
  box.Text("SoundHandler", 13);
  box.Close();

  box.Open("minf");
  box.OpenFull("smhd", 0, 0);
  box.U32(0);
  box.Close();
  box.Open("dinf");
  box.OpenFull("dref", 0, 0);
  box.U32(1);
  box.OpenFull("url ", 0, 1);  // the data is in this file
  box.Close();
  box.Close();
  box.Close();

  box.Open("stbl");
  box.OpenFull("stsd", 0, 0);
  box.U32(1);
  box.Open("mp4a");
  box.Zeros(6);
  box.U16(1);  // data reference
  box.Zeros(8);
  box.U16(static_cast<std::uint32_t>(channels_));
  box.U16(16);  // bits a sample, as AAC states it
  box.U32(0);
  box.U32(rate_ <= 0xFFFF ? static_cast<std::uint32_t>(rate_) << 16 : 0);
  box.OpenFull("esds", 0, 0);
  const std::size_t config = kDescriptorHead + config_.size();
  const std::size_t decoder = 13 + config;
  const std::size_t stream = 3 + kDescriptorHead + decoder + kDescriptorHead + 1;
  box.Descriptor(0x03, stream);
  box.U16(1);  // the track
  box.U8(0);
  box.Descriptor(0x04, decoder);
  box.U8(0x40);  // MPEG-4 audio
  box.U8(0x15);  // an audio stream
  box.U24(largest_);
  box.U32(static_cast<std::uint32_t>(std::min<std::uint64_t>(busiestSecond_ * 8, kFourGiB)));
  box.U32(averageBits);
  box.Descriptor(0x05, config_.size());
  box.Text(reinterpret_cast<const char*>(config_.data()), config_.size());
  box.Descriptor(0x06, 1);
  box.U8(0x02);  // the sync layer MP4 files use
  box.Close();
  box.Close();
  box.Close();

  box.OpenFull("stts", 0, 0);
  box.U32(static_cast<std::uint32_t>(runs_.size()));
  for (const Run& run : runs_) box.U32(run.count), box.U32(run.delta);
  box.Close();
  box.OpenFull("stsc", 0, 0);
  const std::size_t last = sizes_.size() % kPacketsPerChunk;
  box.U32(last == 0 || chunks_.size() == 1 ? 1 : 2);
  box.U32(1), box.U32(static_cast<std::uint32_t>(chunks_.size() == 1 && last != 0 ? last : kPacketsPerChunk)), box.U32(1);
  if (last != 0 && chunks_.size() > 1) {
    box.U32(static_cast<std::uint32_t>(chunks_.size())), box.U32(static_cast<std::uint32_t>(last)), box.U32(1);
  }
  box.Close();
  box.OpenFull("stsz", 0, 0);
  box.U32(0);  // the sizes differ
  box.U32(static_cast<std::uint32_t>(sizes_.size()));
  for (const std::uint32_t size : sizes_) box.U32(size);
  box.Close();
  box.OpenFull(longOffsets ? "co64" : "stco", 0, 0);
  box.U32(static_cast<std::uint32_t>(chunks_.size()));
  for (const std::uint64_t offset : chunks_) {
    if (longOffsets) {
      box.U64(offset);
    } else {
      box.U32(static_cast<std::uint32_t>(offset));
    }
  }
  box.Close();
  box.Close();  // stbl
  box.Close();  // minf
  box.Close();  // mdia
  box.Close();  // trak

  // An empty iTunes tag list after the track, where tag editors add to it:
  // some readers take the track's tags (ReplayGain among them) only when
  // they come after the track.
  box.Open("udta");
  box.OpenFull("meta", 0, 0);
  box.OpenFull("hdlr", 0, 0);
  box.U32(0);
  box.Text("mdirappl", 8);
  box.Zeros(9);  // reserved, and an empty name
  box.Close();
  box.Open("ilst");
  box.Close();
  box.Close();
  box.Close();
  box.Close();  // moov
  return box.Take();
}

Failure M4aWriter::End() {
  if (sizes_.empty()) return "no audio packets reached the file";
  if (config_.empty()) return "the AAC stream states no configuration";
  const std::string movie = MovieBox();
  if (auto failure = Put(movie.data(), movie.size())) return failure;
  // The media data box's size: in its own 32-bit header, or in a 64-bit one
  // that takes the free box's place in front of it.
  const std::uint64_t mdatSize = 8 + written_;
  std::uint8_t header[16];
  std::size_t headerSize = 0;
  std::uint64_t headerAt = mdatAt_;
  if (mdatSize <= kFourGiB) {
    BigEndian(header, mdatSize, 4);
    std::memcpy(header + 4, "mdat", 4);
    headerSize = 8;
  } else {
    headerAt -= 8;
    BigEndian(header, 1, 4);
    std::memcpy(header + 4, "mdat", 4);
    BigEndian(header + 8, mdatSize + 8, 8);
    headerSize = 16;
  }
  if (fseeko(file_, static_cast<off_t>(headerAt), SEEK_SET) != 0) return "cannot write the file (" + Errno() + ")";
  if (auto failure = Put(header, headerSize)) return failure;
  std::FILE* file = std::exchange(file_, nullptr);
  if (std::fclose(file) != 0) return "cannot write the file (" + Errno() + ")";
  return std::nullopt;
}

}  // namespace tunelark::audio
