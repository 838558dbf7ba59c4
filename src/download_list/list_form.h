// The download list window's form as every toolkit builds it: each action
// with its name, caption, place on the toolbar and in the rows' context
// menu, and its keys. Both windows make their toolbar or buttons, their
// menus and their keys by walking kActions; the texts are in
// list_window_texts.h.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "download_list/list_window_texts.h"

namespace tunelark::list_window {

enum class KeyCode { None, Letter, Space, Enter, Delete, Insert, Comma, F5, F6 };

struct Key {
  KeyCode code = KeyCode::None;
  char letter = 0;  // 'A' to 'Z', for KeyCode::Letter
  bool ctrl = false;
  bool shift = false;

  constexpr bool Empty() const { return code == KeyCode::None; }
};

constexpr Key Plain(KeyCode code) { return {code, 0, false, false}; }
constexpr Key Ctrl(KeyCode code) { return {code, 0, true, false}; }
constexpr Key CtrlShift(KeyCode code) { return {code, 0, true, true}; }
constexpr Key Ctrl(char letter) { return {KeyCode::Letter, letter, true, false}; }
constexpr Key CtrlShift(char letter) { return {KeyCode::Letter, letter, true, true}; }

// "Ctrl+Shift+R", "Delete", "Ctrl+,": as a menu shows the key.
inline std::string KeyText(const Key& key) {
  std::string text = key.ctrl ? "Ctrl+" : "";
  if (key.shift) text += "Shift+";
  switch (key.code) {
    case KeyCode::None: return {};
    case KeyCode::Letter: return text + key.letter;
    case KeyCode::Space: return text + "Space";
    case KeyCode::Enter: return text + "Enter";
    case KeyCode::Delete: return text + "Delete";
    case KeyCode::Insert: return text + "Insert";
    case KeyCode::Comma: return text + ",";
    case KeyCode::F5: return text + "F5";
    case KeyCode::F6: return text + "F6";
  }
  return text;
}

enum class Action {
  Add,
  StartPause,
  Start,
  Pause,
  Retry,
  DownloadAgain,
  Remove,
  OpenFile,
  OpenFolder,
  ExportToCarStick,
  RetryAllFailed,
  ClearFinished,
  Settings,
  WatchClipboard,
  Paste,
  SelectAll,
};

struct ActionRow {
  Action action;
  std::string_view name;     // what tests and the windows find it by
  std::string_view caption;  // UTF-8
  bool onToolbar;            // a button of the window's row of them
  // The group of the rows' context menu it is in, groups parted by a line;
  // 0 for none.
  int menuGroup;
  std::array<Key, 2> keys;   // the second, where there is one, is an alias
  bool checkable = false;    // on or off, shown checked while on
};

// The toolbar and each menu group list their actions in this order.
//
// The keys: Space toggles the selected songs, F5 and F6 only start or only
// pause; where two keys do the same, both came from habits worth keeping
// (Ctrl+O and Ctrl+Enter open the folder, Ctrl+K and Ctrl+Shift+Delete
// clear the finished ones, Ctrl+, and Ctrl+P open the settings, Ctrl+Shift+V
// and Ctrl+W watch the clipboard, Ctrl+V and Shift+Insert paste).
inline constexpr ActionRow kActions[] = {
    {Action::Add, "add", kAdd, true, 3, {Ctrl('N')}},
    {Action::StartPause, "startPause", kStartPause, true, 1, {Plain(KeyCode::Space)}},
    {Action::Start, "start", kStart, false, 0, {Plain(KeyCode::F5)}},
    {Action::Pause, "pause", kPause, false, 0, {Plain(KeyCode::F6)}},
    {Action::Retry, "retry", kRetry, true, 1, {Ctrl('R')}},
    {Action::DownloadAgain, "downloadAgain", kDownloadAgain, false, 1, {}},
    {Action::Remove, "remove", kRemove, true, 1, {Plain(KeyCode::Delete)}},
    {Action::OpenFile, "openFile", kOpenFile, true, 2, {Plain(KeyCode::Enter)}},
    {Action::OpenFolder, "openFolder", kOpenFolder, true, 2, {Ctrl('O'), Ctrl(KeyCode::Enter)}},
    {Action::ExportToCarStick, "exportToCarStick", kExportToCarStick, true, 2, {Ctrl('E')}},
    {Action::RetryAllFailed, "retryAllFailed", kRetryAllFailed, true, 3, {CtrlShift('R')}},
    {Action::ClearFinished, "clearFinished", kClearFinished, true, 3, {Ctrl('K'), CtrlShift(KeyCode::Delete)}},
    {Action::Paste, "paste", kPasteLinks, false, 4, {Ctrl('V'), {KeyCode::Insert, 0, false, true}}},
    {Action::SelectAll, "selectAll", kSelectAll, false, 4, {Ctrl('A')}},
    {Action::Settings, "settings", kSettings, true, 5, {Ctrl(KeyCode::Comma), Ctrl('P')}},
    {Action::WatchClipboard, "watchClipboard", kWatchClipboard, true, 5, {CtrlShift('V'), Ctrl('W')}, true},
};

inline constexpr int kMenuGroups = 5;

constexpr const ActionRow& RowOf(Action action) {
  for (const ActionRow& row : kActions) {
    if (row.action == action) return row;
  }
  throw "not an action of the list window";
}

constexpr bool SameKey(const Key& a, const Key& b) {
  return a.code == b.code && a.letter == b.letter && a.ctrl == b.ctrl && a.shift == b.shift;
}

// No key does two things.
constexpr bool KeysAreTakenOnce() {
  constexpr std::size_t kKeys = std::size(kActions) * 2;
  for (std::size_t i = 0; i < kKeys; ++i) {
    const Key& key = kActions[i / 2].keys[i % 2];
    if (key.Empty()) continue;
    for (std::size_t j = i + 1; j < kKeys; ++j) {
      if (SameKey(key, kActions[j / 2].keys[j % 2])) return false;
    }
  }
  return true;
}
static_assert(KeysAreTakenOnce());

}  // namespace tunelark::list_window
