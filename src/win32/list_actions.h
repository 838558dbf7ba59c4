// What the user can do in the list window: each action has a button, an
// item in the rows' context menu and a key, all from this one table.
#pragma once

#include <windows.h>

#include <string_view>

#include "download_list/list_window_texts.h"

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
    {kAddAction, list_window::kAdd, 'N', FCONTROL, "Ctrl+N", true},
    {kStartAction, list_window::kStart, VK_F5, 0, "F5", true},
    {kPauseAction, list_window::kPause, VK_F6, 0, "F6", true},
    {kRetryAction, list_window::kRetry, 'R', FCONTROL, "Ctrl+R", true},
    {kRemoveAction, list_window::kRemove, VK_DELETE, 0, "Delete", true},
    {kOpenFileAction, list_window::kOpenFile, VK_RETURN, 0, "Enter", true},
    {kOpenFolderAction, list_window::kOpenFolder, VK_RETURN, FCONTROL, "Ctrl+Enter", true},
    {kRetryFailedAction, list_window::kRetryAllFailed, 'R', FCONTROL | FSHIFT, "Ctrl+Shift+R", true},
    {kClearFinishedAction, list_window::kClearFinished, VK_DELETE, FCONTROL | FSHIFT, "Ctrl+Shift+Delete", true},
    {kSettingsAction, list_window::kSettings, 'P', FCONTROL, "Ctrl+P", true},
    {kPasteAction, list_window::kPasteLinks, 'V', FCONTROL, "Ctrl+V", false},
    {kSelectAllAction, list_window::kSelectAll, 'A', FCONTROL, "Ctrl+A", false},
    {kWatchClipboardAction, list_window::kWatchClipboard, 'W', FCONTROL, "Ctrl+W", false},
};

}  // namespace tunelark::win32
