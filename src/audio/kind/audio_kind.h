// What kind of file a download brings: the extension its name gets, and
// whether it is a web page where audio was expected (media hosts answer
// hot-linking with one).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tunelark {

// The extension of a song whose address, Content-Type and first bytes all
// leave its kind open.
inline constexpr std::string_view kFallbackExtension = "mp3";

// The extension (without the dot) of the address's last path segment, when
// it is one of the audio and video kinds the sites serve.
std::optional<std::string_view> ExtensionOfAddress(std::string_view address);

// The extension the address shows, or the one a song has when nothing
// tells; the name a song gets before its download has said more.
std::string_view ExtensionBeforeDownload(std::string_view audioAddress);

// The media type of a Content-Type value alone: up to ";", without
// blanks, in lower case.
std::string MediaType(std::string_view contentType);

// The extension a Content-Type value stands for, parameters ignored.
std::optional<std::string_view> ExtensionOfContentType(std::string_view contentType);

// The extension the first bytes of a file show: ID3 or an MPEG audio frame,
// an MP4 "ftyp" box, the ASF header, a FLAC or Ogg stream.
std::optional<std::string_view> ExtensionOfFirstBytes(std::string_view bytes);

// Content-Type text/html or application/xhtml+xml.
bool IsWebPageType(std::string_view contentType);

// Bytes that open an HTML document: after an optional byte order mark and
// blanks, "<!DOCTYPE html", "<html", "<head" or "<body", in any case.
bool StartsLikeWebPage(std::string_view bytes);

}  // namespace tunelark
