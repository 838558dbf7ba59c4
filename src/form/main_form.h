// The main window's form as every toolkit draws it: title, outer size, the
// group box, each control with its box and caption, the focus order and the
// credit line. Both windows build their controls by walking this, and their
// tests check them against it.
#pragma once

#include <cstddef>
#include <string_view>

namespace tunelark::form {

struct Size {
  int width;
  int height;
};

// Left, top, width, height in pixels: the group box's inside the window's
// client area, every other control's inside the group box.
struct Box {
  int left;
  int top;
  int width;
  int height;

  friend constexpr bool operator==(const Box&, const Box&) = default;
};

enum class Kind { GroupBox, Label, SiteList, Button, Edit, CreditLink };

struct Control {
  std::string_view name;     // the form's own name (UTF-8)
  Kind kind;
  Box box;
  std::string_view caption;  // GBK; empty where the control starts blank
};

inline constexpr std::string_view kTitle = "Tunelark 0.005 For Merrowin";

// Frame and title bar included.
inline constexpr Size kOuterSize{479, 221};

inline constexpr Control kGroupBox{"分组框1", Kind::GroupBox, {7, 4, 456, 180}, ""};

// The group box's children. Each caption comes right before the control it
// introduces, so that where its box reaches under that control the control
// stays on top; the focus stops follow one another in the focus order, as
// windows that tab in creation order need.
inline constexpr Control kControls[] = {
    {"标签6", Kind::Label, {8, 48, 56, 16}, "\xB2\xA5\xB7\xC5\xD2\xB3\xC3\xE6\xA3\xBA"},  // 播放页面：
    {"Url", Kind::Edit, {64, 48, 376, 16}, ""},
    {"标签7", Kind::Label, {9, 21, 89, 16},
     "\xD1\xA1\xD4\xF1\xCA\xD4\xCC\xFD\xCD\xF8\xD5\xBE\xA3\xBA"},  // 选择试听网站：
    {"mode", Kind::SiteList, {94, 20, 267, 20}, ""},
    {"按钮4", Kind::Button, {361, 16, 79, 24}, "\xBF\xAA\xCA\xBC\xBD\xE2\xCE\xF6"},  // 开始解析
    {"标签8", Kind::Label, {8, 72, 72, 16}, "\xCF\xC2\xD4\xD8\xD4\xD8\xB5\xE3\xA3\xBA"},  // 下载载点：
    {"Download", Kind::Edit, {64, 72, 376, 16}, ""},
    {"标签9", Kind::Label, {16, 128, 288, 16},
     "\xB0\xD1\xBD\xE2\xCE\xF6\xB3\xF6\xC0\xB4\xB5\xC4\xB8\xE8\xC7\xFA\xA3\xAC\xB8\xB4\xD6\xC6"
     "\xB5\xBD\xD1\xB8\xC0\xD7\xC4\xDA\xCF\xC2\xD4\xD8\xBC\xB4\xBF\xC9\xA1\xA3"},  // 把解析出来的歌曲，复制到迅雷内下载即可。
    {"按钮5", Kind::Button, {320, 136, 112, 24},
     "\xB8\xB4\xD6\xC6\xB5\xBD\xBC\xF4\xC7\xD0\xB0\xE5"},  // 复制到剪切板
    {"标签2", Kind::Label, {4, 92, 64, 16}, "\xC3\xFB\xD7\xD6\x2F\xB1\xEA\xCC\xE2\xA3\xBA"},  // 名字/标题：
    {"Title", Kind::Edit, {64, 93, 376, 16}, ""},
    {"超级链接框1", Kind::CreditLink, {9, 148, 240, 16},
     "Tunelark \xCF\xEE\xC4\xBF\xD6\xF7\xD2\xB3"},  // Tunelark 项目主页
};

// Tab walks these in this order and then starts over; Shift+Tab walks back.
// The focus starts in the first.
inline constexpr std::string_view kFocusOrder[] = {"Url", "mode", "按钮4", "Download", "按钮5", "Title"};

// How tall the site list is with its list dropped down.
inline constexpr int kOpenListHeight = 160;

inline constexpr std::string_view kCreditTarget = "https://github.com/tunelark/tunelark";

struct Colour {
  int red;
  int green;
  int blue;
};
inline constexpr Colour kLinkColour{0, 0, 255};

// Place of the named control in kControls. Only the form's own names are
// asked for; any other name fails to compile where the answer is a constant.
constexpr std::size_t IndexOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    if (kControls[i].name == name) return i;
  }
  throw "not a control of the form";
}

constexpr const Control& ControlNamed(std::string_view name) { return kControls[IndexOf(name)]; }

constexpr bool IsFocusStop(std::string_view name) {
  for (std::string_view stop : kFocusOrder) {
    if (stop == name) return true;
  }
  return false;
}

// Windows that tab in creation order get the focus order by walking
// kControls; this keeps the two lists from drifting apart.
constexpr bool FocusStopsComeInFocusOrder() {
  std::size_t next = 0;
  for (const Control& control : kControls) {
    if (!IsFocusStop(control.name)) continue;
    if (next == std::size(kFocusOrder) || kFocusOrder[next] != control.name) return false;
    ++next;
  }
  return next == std::size(kFocusOrder);
}
static_assert(FocusStopsComeInFocusOrder());

}  // namespace tunelark::form
