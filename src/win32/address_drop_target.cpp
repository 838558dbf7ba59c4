/*
 * Turns an OLE drop onto the list window into UTF-8 text and hands it to a callback. DragEnter
 * checks once whether the data offers files or Unicode text and keeps the answer in takeable_;
 * DragOver reuses that answer on every move, and DragLeave and Drop clear it. Drop reads the data
 * through DroppedText, which prefers files and reads each block while it is locked through
 * ReadBlock, then reports copy or link from what the source allows. The object counts its own
 * references and deletes itself on the last release.
 */
#include "win32/address_drop_target.h"

#include <shellapi.h>

#include <utility>

#include "text/code_page_win32.h"
#include "win32/list_dialogs.h"

namespace tunelark::win32 {
namespace {

// Content aspect, any index (-1), and only global memory, the one medium ReadBlock can read.
FORMATETC FormatOf(CLIPFORMAT format) { return {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

bool Carries(IDataObject* data, CLIPFORMAT format) {
  FORMATETC wanted = FormatOf(format);
  return data != nullptr && data->QueryGetData(&wanted) == S_OK;
}

// The data's block of `format`, handed to `read` while it is locked.
template <typename Read>
bool ReadBlock(IDataObject* data, CLIPFORMAT format, Read read) {
  FORMATETC wanted = FormatOf(format);
  STGMEDIUM medium{};
  if (data->GetData(&wanted, &medium) != S_OK) return false;
  bool got = false;
  // A source may answer with another medium than the one asked for; only a non-null global handle
  // is read, otherwise got stays false.
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal != nullptr) {
    if (void* block = GlobalLock(medium.hGlobal)) {
      read(medium.hGlobal, block, GlobalSize(medium.hGlobal));
      GlobalUnlock(medium.hGlobal);
      got = true;
    }
  }
  // The medium is released only after `read` has returned, so the callback must copy out whatever
  // it keeps.
  ReleaseStgMedium(&medium);
  return got;
}

// Copy where the source allows it, else a link; a browser's link allows both.
DWORD EffectFor(bool takeable, DWORD allowed) {
  if (!takeable) return DROPEFFECT_NONE;
  // Copy is preferred over link, so a source offering COPY|LINK gets COPY; one offering only MOVE
  // gets NONE.
  if ((allowed & DROPEFFECT_COPY) != 0) return DROPEFFECT_COPY;
  if ((allowed & DROPEFFECT_LINK) != 0) return DROPEFFECT_LINK;
  return DROPEFFECT_NONE;
}

}  // namespace

std::string TextOfDroppedFiles(HDROP drop) {
  std::string text;
  const UINT files = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < files; ++i) {
    // The first call gives the name's length without its zero, so +1 leaves room for the
    // terminator; the resize then keeps only the characters copied.
    std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
    if (std::optional<std::wstring> content = ReadTextFile(name)) text += Utf16ToUtf8(*content) + "\n";
  }
  return text;
}

std::optional<std::string> DroppedText(IDataObject* data) {
  std::optional<std::string> text;
  // Files win when both formats are offered, so a drag of files that also carries text reads the
  // files.
  if (Carries(data, CF_HDROP)) {
    ReadBlock(data, CF_HDROP,
              [&](HGLOBAL block, void*, SIZE_T) { text = TextOfDroppedFiles(static_cast<HDROP>(block)); });
  } else if (Carries(data, CF_UNICODETEXT)) {
    ReadBlock(data, CF_UNICODETEXT, [&](HGLOBAL, void* block, SIZE_T size) {
      // Up to the first zero, and never past the block when it has none.
      const std::wstring_view wide(static_cast<const wchar_t*>(block), size / sizeof(wchar_t));
      text = Utf16ToUtf8(wide.substr(0, wide.find(L'\0')));
    });
  }
  return text;
}

HRESULT AddressDropTarget::QueryInterface(REFIID id, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG AddressDropTarget::AddRef() { return ++references_; }

ULONG AddressDropTarget::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT AddressDropTarget::DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // Checked once per drag, because DragOver gets no data object and relies on this answer.
  takeable_ = Carries(data, CF_HDROP) || Carries(data, CF_UNICODETEXT);
  *effect = EffectFor(takeable_, *effect);
  return S_OK;
}

HRESULT AddressDropTarget::DragOver(DWORD, POINTL, DWORD* effect) {
  *effect = EffectFor(takeable_, *effect);
  return S_OK;
}

HRESULT AddressDropTarget::DragLeave() {
  takeable_ = false;
  return S_OK;
}

HRESULT AddressDropTarget::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
  // The effect follows what was actually read, so a failed read reports NONE and take_ is not
  // called.
  takeable_ = false;
  std::optional<std::string> text = DroppedText(data);
  *effect = EffectFor(text.has_value(), *effect);
  if (text) take_(std::move(*text));
  return S_OK;
}

}  // namespace tunelark::win32
