// The texts of the download list's window, in UTF-8, for both windows.
#pragma once

#include <string_view>

namespace tunelark::list_window {

inline constexpr std::string_view kTitle = "下载列表 - Tunelark";

// The columns, in order.
inline constexpr std::string_view kColumns[] = {"标题", "网站", "状态", "进度", "大小", "速度", "文件"};

inline constexpr std::string_view kAdd = "添加链接…";
inline constexpr std::string_view kStartPause = "开始 / 暂停";
// Start and pause apart, where a window gives each a button of its own.
inline constexpr std::string_view kStart = "开始";
inline constexpr std::string_view kPause = "暂停";
inline constexpr std::string_view kRetry = "重试";
inline constexpr std::string_view kRemove = "移除";
inline constexpr std::string_view kOpenFile = "打开文件";
inline constexpr std::string_view kOpenFolder = "打开所在文件夹";
// The finished songs, copied to a USB stick for a car's player.
inline constexpr std::string_view kExportToCarStick = "导出到U盘…";
inline constexpr std::string_view kRetryAllFailed = "全部重试失败的";
inline constexpr std::string_view kClearFinished = "清除已完成的";
inline constexpr std::string_view kDownloadAgain = "重新下载";
inline constexpr std::string_view kSettings = "设置…";
inline constexpr std::string_view kWatchClipboard = "监视剪贴板";
inline constexpr std::string_view kPasteLinks = "粘贴链接";
inline constexpr std::string_view kSelectAll = "全选";
// Untick every song of a page of many songs.
inline constexpr std::string_view kSelectNone = "全不选";

// The add dialog.
inline constexpr std::string_view kAddPrompt = "每行一个或多个播放页面地址，也可以粘贴分享文字：";
inline constexpr std::string_view kImportFile = "从文件导入…";
// The import's choice of files, each with its patterns in brackets.
inline constexpr std::string_view kTextFiles = "文本文件 (*.txt)";
inline constexpr std::string_view kAllFiles = "所有文件 (*)";
// The button that takes the addresses in.
inline constexpr std::string_view kAddButton = "添加";
inline constexpr std::string_view kOk = "确定";
inline constexpr std::string_view kCancel = "取消";

// The settings.
inline constexpr std::string_view kFolder = "保存到：";
inline constexpr std::string_view kChooseFolder = "选择…";
inline constexpr std::string_view kSongsAtOnce = "同时下载：";
inline constexpr std::string_view kFormat = "格式：";
inline constexpr std::string_view kEvenLoudness = "音量统一";
// The formats, in the order of SongFormat.
inline constexpr std::string_view kFormats[] = {"原样", "MP3", "M4A"};
// Why the two are greyed out when the finishing module is missing.
inline constexpr std::string_view kFinishingMissing = "转换模块未安装，无法转换格式或统一音量";

// The song states a row shows; a failed song adds its reason.
inline constexpr std::string_view kQueued = "排队";
inline constexpr std::string_view kResolving = "解析中";
inline constexpr std::string_view kDownloading = "下载中";
inline constexpr std::string_view kConverting = "转换中";  // and the share done, "转换中 42%"
inline constexpr std::string_view kPaused = "已暂停";
inline constexpr std::string_view kDone = "完成";
inline constexpr std::string_view kFailedPrefix = "失败：";

// An add that found nothing to add in its text.
inline constexpr std::string_view kNoAddress = "没有找到 http 或 https 地址";

// From the main window.
inline constexpr std::string_view kAddToList = "加入下载列表";
inline constexpr std::string_view kShowList = "下载列表…";

// A dialog's title is the caption of the item that opens it, without the
// "…" that promised the dialog.
constexpr std::string_view DialogTitle(std::string_view caption) {
  constexpr std::string_view kEllipsis = "…";
  if (caption.ends_with(kEllipsis)) caption.remove_suffix(kEllipsis.size());
  return caption;
}

}  // namespace tunelark::list_window
