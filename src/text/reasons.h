// Why something did not work, as a user reads it: the command line says it
// in English, the windows in Chinese, both from this one table. A reason is
// built from the English of a row ("cannot download %s: %r"), and a window
// finds the row again by that English and puts the Chinese of the row in its
// place, the values as they came: "%s" is a value (an address, a path, a
// number, a library's own words), "%r" a reason of its own, found and put
// into Chinese in turn. A text that no row matches stays as it is.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tunelark {

struct ReasonRow {
  std::string_view english;
  std::string_view chinese;
};

namespace reasons {

// Page fetch and the HTTP clients.
inline constexpr ReasonRow kHostNotFound{"host not found", "找不到主机"};
inline constexpr ReasonRow kProxyHostNotFound{"proxy host not found", "找不到代理服务器"};
inline constexpr ReasonRow kConnectionRefused{"connection refused", "连接被拒绝"};
inline constexpr ReasonRow kTimedOut{"timed out", "连接超时"};
inline constexpr ReasonRow kCertificateRejected{"certificate rejected", "证书未通过验证"};
inline constexpr ReasonRow kSecureConnectionFailed{"secure connection failed", "安全连接失败"};
inline constexpr ReasonRow kClosedWithoutAnswer{"the server closed the connection without answering",
                                                "服务器没有应答就关闭了连接"};
inline constexpr ReasonRow kConnectionReset{"connection reset", "连接被重置"};
inline constexpr ReasonRow kTransferCutShort{"transfer cut short", "传输中途断开"};
inline constexpr ReasonRow kOutOfMemory{"out of memory", "内存不足"};
inline constexpr ReasonRow kTooManyRedirects{"too many redirects", "重定向次数过多"};
inline constexpr ReasonRow kBodyOverTheLimit{"body over the limit", "内容超过大小上限"};
inline constexpr ReasonRow kClientNotSetUp{"the HTTP client could not be set up", "无法设置 HTTP 客户端"};
inline constexpr ReasonRow kClientNotStarted{"the HTTP client cannot be started", "无法启动 HTTP 客户端"};

// A song's download.
inline constexpr ReasonRow kNotWebAddress{"not an http or https address", "不是 http 或 https 地址"};
inline constexpr ReasonRow kStatus{"the server answered with status %s", "服务器返回状态 %s"};
inline constexpr ReasonRow kWebPageNotAudio{"the server sent a web page, not audio", "服务器返回的是网页，不是音频"};
inline constexpr ReasonRow kBrokeOff{"the transfer broke off at %r: %r", "传输在 %r 处中断：%r"};
inline constexpr ReasonRow kEndedAt{"the server ended the transfer at %r", "服务器在 %r 处结束了传输"};
inline constexpr ReasonRow kOtherRange{"the server sent another range than the one asked for",
                                       "服务器返回的范围与请求的不一致"};
inline constexpr ReasonRow kCannotContinue{"the server cannot continue at %r", "服务器无法从 %r 处续传"};
inline constexpr ReasonRow kBytesOf{"%s of %s bytes", "%s / %s 字节"};
inline constexpr ReasonRow kBytes{"%s bytes", "%s 字节"};
inline constexpr ReasonRow kTransferNotMade{"the transfer cannot be made", "无法进行传输"};
inline constexpr ReasonRow kNoFileName{"no file name can be made for this song", "无法为这首歌生成文件名"};
inline constexpr ReasonRow kCannotWriteToDisk{"cannot write %s to the disk: %r", "无法把 %s 写入磁盘：%r"};
inline constexpr ReasonRow kCannotWrite{"cannot write %s: %r", "无法写入 %s：%r"};
inline constexpr ReasonRow kCannotOpen{"cannot open %s: %r", "无法打开 %s：%r"};
inline constexpr ReasonRow kCannotRename{"cannot rename to %s: %r", "无法重命名为 %s：%r"};
inline constexpr ReasonRow kCannotMakeFolder{"cannot create the folder %s: %r", "无法创建文件夹 %s：%r"};

// The song's path.
inline constexpr ReasonRow kNoAudioAddress{"no audio address found in %s", "在 %s 中没有找到音频地址"};
inline constexpr ReasonRow kNoSongsInPage{"no songs found in %s", "在 %s 中没有找到歌曲"};
inline constexpr ReasonRow kCannotFetchPage{"cannot fetch the page %s: %r", "无法获取网页 %s：%r"};
inline constexpr ReasonRow kLiveStream{"%s is a live stream (an HLS playlist), not a song",
                                       "%s 是直播流（HLS 播放列表），不是歌曲"};
inline constexpr ReasonRow kCannotDownload{"cannot download %s: %r", "无法下载 %s：%r"};
inline constexpr ReasonRow kNotPlayable{"the file is not playable audio: %r", "文件不是可以播放的音频：%r"};
inline constexpr ReasonRow kCannotConvert{"cannot convert it: %r", "无法转换：%r"};
inline constexpr ReasonRow kCannotAddToArchive{"cannot add to the download archive %s: %s", "无法写入下载记录 %s：%s"};
inline constexpr ReasonRow kCannotAddToArchiveAtAll{"cannot add to the download archive %s", "无法写入下载记录 %s"};

// Finishing a song.
inline constexpr ReasonRow kNoAudioFormat{"no audio format recognised (%s)", "无法识别音频格式（%s）"};
inline constexpr ReasonRow kNoAudioFormatAtAll{"no audio format recognised", "无法识别音频格式"};
inline constexpr ReasonRow kCutShort{"the song is cut short: %s s of %s s", "歌曲不完整：只有 %s 秒，应有 %s 秒"};
inline constexpr ReasonRow kProtectedWma{"it is a protected WMA (DRM), which only its licence opens",
                                         "这是受保护的 WMA（DRM），只有它的许可证才能打开"};
inline constexpr ReasonRow kStreamsUnreadable{"its streams cannot be read (%s)", "无法读取音频流（%s）"};
inline constexpr ReasonRow kNoAudioStream{"it holds no audio stream", "文件里没有音频流"};
inline constexpr ReasonRow kDoesNotDecode{"its audio does not decode (%s)", "音频无法解码（%s）"};
inline constexpr ReasonRow kCannotCreateConverted{"cannot create the converted file (%s)", "无法创建转换后的文件（%s）"};
inline constexpr ReasonRow kCannotWriteFile{"cannot write the file (%s)", "无法写入文件（%s）"};
inline constexpr ReasonRow kCannotWriteReplayGain{"cannot write the ReplayGain tags", "无法写入 ReplayGain 标签"};
inline constexpr ReasonRow kModuleMissing{"this installation cannot convert songs: %s is missing",
                                          "此安装无法转换歌曲：缺少 %s"};
inline constexpr ReasonRow kBuildCannotConvert{"this build cannot convert songs", "此版本无法转换歌曲"};

}  // namespace reasons

// The row's English with its "%s" and "%r" filled in by `values`, in order.
std::string ReasonText(const ReasonRow& row, std::initializer_list<std::string_view> values);

// The reason in Chinese, as far as the table knows its words.
std::string ChineseReason(std::string_view english);

}  // namespace tunelark
