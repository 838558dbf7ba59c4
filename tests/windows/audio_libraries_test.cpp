// The Windows audio libraries, linked statically, doing together what the
// audio module does with them: a WMA that ffmpeg made at test time decoded,
// measured with libebur128, resampled and encoded to MP3 through LAME, and
// written under a Chinese file name with an ID3v2.3 title that TagLib reads
// back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

extern "C" {
#include <ebur128.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

// Written as the MP3's title and compared, byte for byte, with what TagLib reads back.
constexpr const char* kTitle = "夜色 DJ 嗨曲";

std::wstring Wide(const std::string& utf8) {
  // The first call, given no buffer, returns the UTF-16 length; the second fills a string of that
  // size. TagLib gets the Chinese path as wide characters.
  std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// Sends one frame (or the end, as null) to the encoder and writes what comes out.
void Encode(AVCodecContext* encoder, AVFrame* frame, AVFormatContext* output, AVPacket* packet) {
  // A null frame puts the encoder in drain mode. The loop takes every packet ready so far and
  // moves its timestamps from the encoder's time base to the stream's, which
  // `avformat_write_header` may have changed.
  ASSERT_GE(avcodec_send_frame(encoder, frame), 0);
  while (avcodec_receive_packet(encoder, packet) == 0) {
    av_packet_rescale_ts(packet, encoder->time_base, output->streams[0]->time_base);
    ASSERT_GE(av_interleaved_write_frame(output, packet), 0);
  }
}

TEST(AudioLibrariesTest, WmaBecomesAnMp3WithAnId3v23TitleUnderAChineseName) {
  const std::string folder = TUNELARK_TEST_SONG_DIR;
  const std::string mp3 = folder + "/夜色.mp3";

  AVFormatContext* input = nullptr;
  // The WMA is the input; stream 0 is taken as its audio.
  ASSERT_EQ(avformat_open_input(&input, (folder + "/song.wma").c_str(), nullptr, nullptr), 0);
  ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
  const AVCodecParameters* in = input->streams[0]->codecpar;
  ASSERT_EQ(in->codec_id, AV_CODEC_ID_WMAV2);
  const AVCodec* wma = avcodec_find_decoder(in->codec_id);
  AVCodecContext* decoder = avcodec_alloc_context3(wma);
  ASSERT_GE(avcodec_parameters_to_context(decoder, in), 0);
  ASSERT_EQ(avcodec_open2(decoder, wma, nullptr), 0);

  const AVCodec* lame = avcodec_find_encoder_by_name("libmp3lame");
  ASSERT_NE(lame, nullptr);
  AVCodecContext* encoder = avcodec_alloc_context3(lame);
  // 44100 Hz stereo planar float is what LAME takes here, and the resampler converts to it.
  encoder->sample_rate = 44100;
  encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&encoder->ch_layout, 2);
  // QSCALE makes LAME use `global_quality` as a VBR quality. FF_QP2LAMBDA * 2 is quality 2.
  encoder->flags |= AV_CODEC_FLAG_QSCALE;
  encoder->global_quality = FF_QP2LAMBDA * 2;  // LAME -V 2, as the module
  ASSERT_EQ(avcodec_open2(encoder, lame, nullptr), 0);

  AVFormatContext* output = nullptr;
  ASSERT_GE(avformat_alloc_output_context2(&output, nullptr, "mp3", mp3.c_str()), 0);
  AVStream* stream = avformat_new_stream(output, nullptr);
  ASSERT_GE(avcodec_parameters_from_context(stream->codecpar, encoder), 0);
  stream->time_base = encoder->time_base;
  av_dict_set(&output->metadata, "title", kTitle, 0);
  ASSERT_GE(avio_open(&output->pb, mp3.c_str(), AVIO_FLAG_WRITE), 0);  // UTF-8, as FFmpeg takes paths
  AVDictionary* options = nullptr;
  // The option is read by `avformat_write_header`, so the tag is written as ID3v2.3.
  av_dict_set(&options, "id3v2_version", "3", 0);
  ASSERT_GE(avformat_write_header(output, &options), 0);
  av_dict_free(&options);

  SwrContext* resampler = nullptr;
  // Converts from the decoder's layout, format and rate to the encoder's, the reverse order of the
  // argument names.
  ASSERT_EQ(swr_alloc_set_opts2(&resampler, &encoder->ch_layout, encoder->sample_fmt, encoder->sample_rate,
                                &decoder->ch_layout, decoder->sample_fmt, decoder->sample_rate, 0, nullptr), 0);
  ASSERT_EQ(swr_init(resampler), 0);
  ebur128_state* meter = ebur128_init(1, static_cast<unsigned long>(decoder->sample_rate), EBUR128_MODE_I);
  ASSERT_NE(meter, nullptr);

  AVPacket* packet = av_packet_alloc();
  AVFrame* decoded = av_frame_alloc();
  AVFrame* frame = av_frame_alloc();
  // Takes LAME's frames from the resampler while it holds enough, or the
  // rest at the end.
  const auto drain = [&](bool end) {
    // LAME takes fixed frames of `frame_size` samples, so the loop pulls whole frames while the
    // resampler holds enough. At the end, any remainder of at least 1 sample goes out as a short
    // last frame.
    while (swr_get_out_samples(resampler, 0) >= (end ? 1 : encoder->frame_size)) {
      // Unreferencing first gives each frame its own new buffer, so a buffer the encoder may still
      // hold is never refilled.
      av_frame_unref(frame);
      frame->nb_samples = encoder->frame_size;
      frame->format = encoder->sample_fmt;
      frame->sample_rate = encoder->sample_rate;
      av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
      ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
      const int made = swr_convert(resampler, frame->data, encoder->frame_size, nullptr, 0);
      if (made <= 0) return;
      frame->nb_samples = made;
      // `swr_next_pts` gives the time after the samples just taken out; subtracting `made` gives
      // this frame's start.
      frame->pts = swr_next_pts(resampler, INT64_MIN) - made;
      Encode(encoder, frame, output, packet);
    }
  };
  AVPacket* read = av_packet_alloc();
  for (bool more = true; more;) {
    // When reading fails, a null packet flushes the decoder. The loop body still runs once more to
    // collect its last frames.
    more = av_read_frame(input, read) == 0;
    ASSERT_GE(avcodec_send_packet(decoder, more ? read : nullptr), 0);
    av_packet_unref(read);
    while (avcodec_receive_frame(decoder, decoded) == 0) {
      ASSERT_EQ(decoded->format, AV_SAMPLE_FMT_FLTP);
      ebur128_add_frames_float(meter, reinterpret_cast<const float*>(decoded->data[0]),
                               static_cast<size_t>(decoded->nb_samples));
      // Only pushes samples in, with no output buffer; `drain` then takes them out in LAME's frame
      // size.
      ASSERT_GE(swr_convert(resampler, nullptr, 0, const_cast<const uint8_t**>(decoded->extended_data),
                            decoded->nb_samples), 0);
      drain(false);
    }
  }
  // The order matters: the resampler's remainder, then the encoder's flush, then the trailer.
  drain(true);
  Encode(encoder, nullptr, output, packet);
  ASSERT_EQ(av_write_trailer(output), 0);
  avio_closep(&output->pb);

  // ffmpeg's sine is at 1/8 of full scale: -18 dBFS, -21.1 LUFS in one channel.
  double loudness = 0;
  ASSERT_EQ(ebur128_loudness_global(meter, &loudness), EBUR128_SUCCESS);
  EXPECT_NEAR(loudness, -21.1, 1.0);

  TagLib::MPEG::File file(Wide(mp3).c_str());
  ASSERT_TRUE(file.isValid());
  ASSERT_TRUE(file.hasID3v2Tag());
  EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(), 3u);
  EXPECT_EQ(file.ID3v2Tag()->title().to8Bit(true), kTitle);
  EXPECT_EQ(file.audioProperties()->channels(), 2);
  EXPECT_EQ(file.audioProperties()->sampleRate(), 44100);
  // The file's length must stay near 2 s, within 100 ms, after resampling and encoding.
  EXPECT_NEAR(file.audioProperties()->lengthInMilliseconds(), 2000, 100);

  ebur128_destroy(&meter);
  av_packet_free(&read);
  av_packet_free(&packet);
  av_frame_free(&frame);
  av_frame_free(&decoded);
  swr_free(&resampler);
  avcodec_free_context(&encoder);
  avcodec_free_context(&decoder);
  avformat_free_context(output);
  avformat_close_input(&input);
}

}  // namespace
