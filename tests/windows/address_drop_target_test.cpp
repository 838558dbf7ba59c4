// What a drop onto the list window hands the list: the text of the drop, or
// its files' contents, and the effect the dragging program is told.
#include "win32/address_drop_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "dropped_data.h"
#include "scratch_folder.h"

namespace tunelark::win32 {
namespace {

// Holds one reference to a COM object for the length of a test.
template <typename Interface>
struct Held {
  explicit Held(Interface* object) : object(object) {}
  ~Held() { object->Release(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  Interface* operator->() const { return object; }
  Interface* object;
};

TEST(AddressDropTarget, TakesTheTextOrTheFilesContents) {
  testing::ScratchFolder folder;
  std::filesystem::create_directories(folder.Path());
  const std::filesystem::path utf8 = folder.Path() / L"歌单.txt";
  const std::filesystem::path gbk = folder.Path() / "gbk.txt";
  std::ofstream(utf8, std::ios::binary) << "\xEF\xBB\xBFhttp://www.92cc.com/dance/1.html\r\n";
  std::ofstream(gbk, std::ios::binary) << "\xC9\xCB\xD0\xC4 http://www.dj97.com/2.html";  // 伤心 in GBK
  const std::wstring missing = (folder.Path() / "gone.txt").wstring();

  const struct {
    const char* what;
    std::wstring text;
    std::vector<std::wstring> files;
    std::optional<std::string> taken;
  } cases[] = {
      {"a share text", L"【夜色迷离】 http://www.92cc.com/dance/20292.html 复制链接",
       {}, "【夜色迷离】 http://www.92cc.com/dance/20292.html 复制链接"},
      {"files, each read as text", L"", {utf8.wstring(), missing, gbk.wstring()},
       "http://www.92cc.com/dance/1.html\r\n\n伤心 http://www.dj97.com/2.html\n"},
      // An explorer window offers the names as text too.
      {"files before their names", L"C:\\songs\\list.txt", {gbk.wstring()}, "伤心 http://www.dj97.com/2.html\n"},
      {"nothing a list can read", L"", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Held data(MakeDroppedData(c.text, c.files));
    EXPECT_EQ(DroppedText(data.object), c.taken);

    std::vector<std::string> taken;
    Held target(new AddressDropTarget([&](std::string text) { taken.push_back(std::move(text)); }));
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    EXPECT_EQ(target->DragEnter(data.object, MK_LBUTTON, {10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, c.taken ? DROPEFFECT_COPY : DROPEFFECT_NONE) << "copied, never moved away";
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(MK_LBUTTON, {12, 12}, &effect), S_OK);
    EXPECT_EQ(effect, c.taken ? DROPEFFECT_COPY : DROPEFFECT_NONE);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->Drop(data.object, 0, {12, 12}, &effect), S_OK);
    EXPECT_EQ(effect, c.taken ? DROPEFFECT_COPY : DROPEFFECT_NONE);
    EXPECT_EQ(taken, c.taken ? std::vector<std::string>{*c.taken} : std::vector<std::string>{});
  }
}

// A browser's link may be offered to be linked only; what is dragged away
// but not dropped hands nothing over.
TEST(AddressDropTarget, LinksWhereItCannotCopyAndTakesNothingUndropped) {
  Held data(MakeDroppedData(L"http://www.92cc.com/dance/1.html", {}));
  int drops = 0;
  Held target(new AddressDropTarget([&](std::string) { ++drops; }));
  DWORD effect = DROPEFFECT_LINK;
  target->DragEnter(data.object, MK_LBUTTON, {0, 0}, &effect);
  EXPECT_EQ(effect, DROPEFFECT_LINK);
  effect = DROPEFFECT_MOVE;
  target->DragOver(MK_LBUTTON, {0, 0}, &effect);
  EXPECT_EQ(effect, DROPEFFECT_NONE) << "a move would take the text from its program";
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(drops, 0);
}

}  // namespace
}  // namespace tunelark::win32
