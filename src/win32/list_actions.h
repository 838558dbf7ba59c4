// What the user can do in the list window: each action has a button, an
// item in the rows' context menu and a key, all from this one table.
#pragma once

#include <windows.h>

#include <string_view>

namespace tunelark::win32 {

enum ListActionId : int {
  kAddAction = 200,
  kStartAction,
  kPauseAction,
  kRetryAction,
  kRemoveAction,
  kOpenFileAction,
  kOpenFolderAction,
  kRetryFailedAction,
  kClearFinishedAction,
  kSettingsAction,
  // On a key and in the menu only.
  kPasteAction,
  kSelectAllAction,
  kWatchClipboardAction,
};

struct ListAction {
  ListActionId id;
  std::string_view caption;  // UTF-8
  WORD key;                  // a virtual key
  BYTE modifiers;            // FCONTROL, FSHIFT
  std::string_view keyName;  // as the menu shows it
  bool button;               // on the window's row of buttons
};

inline constexpr ListAction kListActions[] = {
    {kAddAction, "添加链接…", 'N', FCONTROL, "Ctrl+N", true},
    {kStartAction, "开始", VK_F5, 0, "F5", true},
    {kPauseAction, "暂停", VK_F6, 0, "F6", true},
    {kRetryAction, "重试", 'R', FCONTROL, "Ctrl+R", true},
    {kRemoveAction, "移除", VK_DELETE, 0, "Delete", true},
    {kOpenFileAction, "打开文件", VK_RETURN, 0, "Enter", true},
    {kOpenFolderAction, "打开所在文件夹", VK_RETURN, FCONTROL, "Ctrl+Enter", true},
    {kRetryFailedAction, "全部重试失败的", 'R', FCONTROL | FSHIFT, "Ctrl+Shift+R", true},
    {kClearFinishedAction, "清除已完成的", VK_DELETE, FCONTROL | FSHIFT, "Ctrl+Shift+Delete", true},
    {kSettingsAction, "设置…", 'P', FCONTROL, "Ctrl+P", true},
    {kPasteAction, "粘贴链接", 'V', FCONTROL, "Ctrl+V", false},
    {kSelectAllAction, "全选", 'A', FCONTROL, "Ctrl+A", false},
    {kWatchClipboardAction, "监视剪贴板", 'W', FCONTROL, "Ctrl+W", false},
};

}  // namespace tunelark::win32
