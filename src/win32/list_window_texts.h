// The texts of the download list window and of the main window's hand-off
// to it, in UTF-8.
#pragma once

#include <string_view>

namespace tunelark::win32::list_text {

inline constexpr std::string_view kWindowTitle = "下载列表 - Tunelark";

// The columns, left to right.
inline constexpr std::string_view kColumns[] = {"标题", "网站", "状态", "进度", "大小", "速度", "文件"};

inline constexpr std::string_view kQueued = "排队";
inline constexpr std::string_view kResolving = "解析中";
inline constexpr std::string_view kDownloading = "下载中";
inline constexpr std::string_view kPaused = "已暂停";
inline constexpr std::string_view kDone = "完成";
inline constexpr std::string_view kFailedPrefix = "失败：";

// "共 N 首：下载中 a，排队 b，完成 c，失败 d"
inline constexpr std::string_view kCountsFormat = "共 {} 首：下载中 {}，排队 {}，完成 {}，失败 {}";
// After an add: how many came in and how many were listed already.
inline constexpr std::string_view kAddedFormat = "添加 {} 首，{} 个地址已在列表中";
inline constexpr std::string_view kNoAddress = "没有找到 http 或 https 地址";
// The balloon when every started song has ended.
inline constexpr std::string_view kAllEndedFormat = "完成 {} 首，失败 {} 首";

// The main window: the question on closing while songs download.
inline constexpr std::string_view kQuitQuestionFormat = "{} 首歌曲正在下载。现在退出，下次启动时继续下载。";
inline constexpr std::string_view kAddToListItem = "加入下载列表\tCtrl+D";
inline constexpr std::string_view kShowListItem = "下载列表…\tCtrl+L";

// The add dialog.
inline constexpr std::string_view kAddTitle = "添加链接";
inline constexpr std::string_view kAddPrompt = "每行一个或多个播放页地址，也可以粘贴分享文字：";
inline constexpr std::string_view kImport = "从文件导入…";
inline constexpr std::string_view kTextFiles = "文本文件 (*.txt)";
inline constexpr std::string_view kAdd = "添加";
inline constexpr std::string_view kOk = "确定";
inline constexpr std::string_view kCancel = "取消";

// The settings dialog.
inline constexpr std::string_view kSettingsTitle = "设置";
inline constexpr std::string_view kFolderLabel = "保存到：";
inline constexpr std::string_view kBrowse = "浏览…";
inline constexpr std::string_view kSongsAtOnceLabel = "同时下载：";
inline constexpr std::string_view kWatchClipboard = "监视剪贴板";
inline constexpr std::string_view kPickFolder = "选择保存歌曲的文件夹";

}  // namespace tunelark::win32::list_text
