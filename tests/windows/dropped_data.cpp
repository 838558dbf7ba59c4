/*
 * Builds an in-process IDataObject for drag tests that offers Unicode text, a CF_HDROP file list,
 * both or neither, each through an HGLOBAL. The constructor lays both payloads out once as byte
 * strings. QueryGetData and GetData both go through Offered to pick one, and GetData copies it
 * into a new block on every call. EnumFormatEtc lists the same formats that Offered accepts, so
 * the two must change together.
 */
#include "dropped_data.h"

#include <shlobj.h>

#include <atomic>
#include <cstring>
#include <string_view>

namespace tunelark::win32 {
namespace {

// A block holding `bytes` as they are.
HGLOBAL Block(std::string_view bytes) {
  // A GMEM_MOVEABLE block has no fixed address, so the bytes go in through GlobalLock, and the
  // handle is returned unlocked for the receiver to own.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (block == nullptr) return nullptr;
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

std::string_view BytesOf(const std::wstring& text) {
  // The view also covers the terminating zero, so L"ab" with two-byte wchar_t gives 6 bytes. It
  // points into `text` and must be copied before `text` goes away.
  return {reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t)};
}

class DroppedData final : public IDataObject {
 public:
  DroppedData(const std::wstring& text, const std::vector<std::wstring>& files) : text_(text) {
    if (files.empty()) return;
    // DROPFILES, then the names in UTF-16, each ending in a zero, and one
    // more zero after the last.
    DROPFILES head{};
    // pFiles is the offset of the first name from the start of the block, right after the header.
    // For example, one file L"a" makes sizeof(DROPFILES) + 4 + 2 bytes in all.
    head.pFiles = sizeof head;
    head.fWide = TRUE;
    files_.assign(reinterpret_cast<const char*>(&head), sizeof head);
    for (const std::wstring& file : files) files_ += BytesOf(file);
    files_ += std::string(sizeof(wchar_t), '\0');
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The count starts at 1, so the creator's reference is counted. The destructor is private, which
  // leaves Release as the only way to free the object.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    const std::string* bytes = Offered(format);
    if (bytes == nullptr) return DV_E_FORMATETC;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = Block(*bytes);
    // With no release object, the receiver frees the block itself, as ReleaseStgMedium does for
    // TYMED_HGLOBAL.
    medium->pUnkForRelease = nullptr;
    return medium->hGlobal != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    return Offered(format) != nullptr ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out != nullptr) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override {
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> offered;
    if (!text_.empty()) offered.push_back({CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    if (!files_.empty()) offered.push_back({CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(offered.size()), offered.data(), formats);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  ~DroppedData() = default;

  // A request without the HGLOBAL bit in tymed, or for another aspect, is refused. A payload is
  // offered only when its source was non-empty, so empty text offers no text format even though
  // textBytes_ still holds a terminator.
  const std::string* Offered(const FORMATETC* format) const {
    if (format == nullptr || (format->tymed & TYMED_HGLOBAL) == 0 || format->dwAspect != DVASPECT_CONTENT) {
      return nullptr;
    }
    if (format->cfFormat == CF_UNICODETEXT && !text_.empty()) return &textBytes_;
    if (format->cfFormat == CF_HDROP && !files_.empty()) return &files_;
    return nullptr;
  }

  std::atomic<ULONG> references_ = 1;
  std::wstring text_;
  // It is built from text_ during construction, which works only because text_ is declared above
  // it.
  std::string textBytes_{BytesOf(text_)};
  std::string files_;
};

}  // namespace

IDataObject* MakeDroppedData(const std::wstring& text, const std::vector<std::wstring>& files) {
  return new DroppedData(text, files);
}

}  // namespace tunelark::win32
