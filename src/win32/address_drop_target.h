// What is dropped onto the list window, taken as text to find addresses in:
// text dragged from a browser or an editor (links included, which come as
// their text), and files, each read as text. Plain OLE, so that drops from
// programs that offer no WM_DROPFILES come in too.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace tunelark::win32 {

// The text `data` carries for the list, in UTF-8: its files' contents, a
// line apart, when it carries files, else its Unicode text; nothing when it
// carries neither.
std::optional<std::string> DroppedText(IDataObject* data);

// The contents of the files of a drop, a line apart, in UTF-8; a file that
// cannot be read adds nothing.
std::string TextOfDroppedFiles(HDROP drop);

class AddressDropTarget final : public IDropTarget {
 public:
  // `take` gets the text of each drop, on the window's thread.
  explicit AddressDropTarget(std::function<void(std::string)> take) : take_(std::move(take)) {}
  AddressDropTarget(const AddressDropTarget&) = delete;
  AddressDropTarget& operator=(const AddressDropTarget&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at, DWORD* effect) override;

 private:
  ~AddressDropTarget() = default;

  std::atomic<ULONG> references_ = 1;
  std::function<void(std::string)> take_;
  // Whether what is being dragged over the window carries text or files.
  bool takeable_ = false;
};

}  // namespace tunelark::win32
