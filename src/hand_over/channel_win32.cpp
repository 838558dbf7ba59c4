// The channel on Windows: a named pipe named for the user's SID, whose
// access list lets only that user in. The claim is a named mutex of the
// same name, which only its first maker makes anew (wine does not honour
// the pipe's own FILE_FLAG_FIRST_PIPE_INSTANCE, which is set as well). Both
// go with their last handle, so a program killed from the task manager
// leaves nothing that blocks the next start. A client also checks that the
// process serving the pipe it opened runs as its own user, so another
// user's pipe made first under the same name gets no addresses.
#include <windows.h>
#include <sddl.h>

#include <atomic>
#include <vector>

#include "hand_over/channel.h"
#include "text/code_page_win32.h"

namespace tunelark::hand_over {
namespace {

constexpr DWORD kTalkTimeoutMs = 3000;
constexpr DWORD kBufferBytes = 64 * 1024;

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~Handle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Handle(Handle&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Handle& operator=(Handle&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_ = nullptr;
};

// The user this process runs as, as a token's words, or nothing.
std::vector<unsigned char> UserTokenInfo() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const Handle held(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> info(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, info.data(), size, &size)) return {};
  return info;
}

PSID UserSid(std::vector<unsigned char>& info) { return reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid; }

std::wstring UserSidText() {
  std::vector<unsigned char> info = UserTokenInfo();
  if (info.empty()) return {};
  LPWSTR text = nullptr;
  if (!ConvertSidToStringSidW(UserSid(info), &text)) return {};
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

// A security descriptor that lets only this user in, for the pipe and the
// claim alike.
class UserOnly {
 public:
  UserOnly() {
    const std::wstring sddl = L"D:P(A;;GA;;;" + UserSidText() + L")";
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr)) {
      descriptor_ = nullptr;
    }
    attributes_ = {sizeof attributes_, descriptor_, FALSE};
  }
  // Leaves the last error as the call it served set it.
  ~UserOnly() {
    const DWORD error = GetLastError();
    if (descriptor_ != nullptr) LocalFree(descriptor_);
    SetLastError(error);
  }
  UserOnly(const UserOnly&) = delete;
  UserOnly& operator=(const UserOnly&) = delete;
  // Nothing when the descriptor could not be made.
  SECURITY_ATTRIBUTES* Attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

// The claim's name: the pipe's own name in the session's namespace.
std::wstring ClaimName(const std::wstring& pipe) { return L"Local\\" + pipe.substr(pipe.find_last_of(L'\\') + 1); }

// Overlapped reads and writes that give up after a while.
bool Transfer(HANDLE pipe, char* data, DWORD size, bool reading, DWORD& done) {
  OVERLAPPED overlapped{};
  Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  overlapped.hEvent = event.get();
  const BOOL finished = reading ? ReadFile(pipe, data, size, nullptr, &overlapped)
                                : WriteFile(pipe, data, size, nullptr, &overlapped);
  if (!finished && GetLastError() != ERROR_IO_PENDING) return false;
  if (!finished && WaitForSingleObject(event.get(), kTalkTimeoutMs) != WAIT_OBJECT_0) {
    CancelIo(pipe);
    GetOverlappedResult(pipe, &overlapped, &done, TRUE);
    return false;
  }
  return GetOverlappedResult(pipe, &overlapped, &done, TRUE) && done > 0;
}

// Either end is closed, never disconnected: each connection has an
// instance of its own, and a disconnect would throw away the answer the
// other end has not read yet.
class PipeConnection final : public Connection {
 public:
  explicit PipeConnection(Handle pipe) : pipe_(std::move(pipe)) {}

  bool ReadExactly(char* into, std::size_t size) override {
    while (size > 0) {
      DWORD got = 0;
      const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, kBufferBytes));
      if (!Transfer(pipe_.get(), into, asked, true, got)) return false;
      into += got;
      size -= got;
    }
    return true;
  }

  bool WriteAll(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD put = 0;
      const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kBufferBytes));
      if (!Transfer(pipe_.get(), const_cast<char*>(bytes.data()), asked, false, put)) return false;
      bytes.remove_prefix(put);
    }
    return true;
  }

 private:
  Handle pipe_;
};

// A pipe instance only this user may open; the first one claims the name.
Handle MakeInstance(const std::wstring& name, bool first) {
  UserOnly userOnly;
  if (userOnly.Attributes() == nullptr) return Handle();
  const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
  Handle pipe(CreateNamedPipeW(name.c_str(), openMode, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT |
                                                           PIPE_REJECT_REMOTE_CLIENTS,
                               PIPE_UNLIMITED_INSTANCES, kBufferBytes, kBufferBytes, 0, userOnly.Attributes()));
  return pipe;
}

class PipeOwner final : public ChannelOwner {
 public:
  PipeOwner(Handle claim, std::wstring name, Handle waiting)
      : claim_(std::move(claim)),
        name_(std::move(name)),
        waiting_(std::move(waiting)),
        stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

  std::unique_ptr<Connection> Accept() override {
    while (!stopped_ && waiting_.get() != nullptr) {
      Handle connected(CreateEventW(nullptr, TRUE, FALSE, nullptr));
      OVERLAPPED overlapped{};
      overlapped.hEvent = connected.get();
      bool ready = ConnectNamedPipe(waiting_.get(), &overlapped) != 0;
      if (!ready) {
        const DWORD error = GetLastError();
        // A start that wrote and went before it was taken in left its
        // bytes behind: they are read, and refused if cut short, as any.
        if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) {
          ready = true;
        } else if (error == ERROR_IO_PENDING) {
          const HANDLE both[2] = {connected.get(), stop_.get()};
          if (WaitForMultipleObjects(2, both, FALSE, INFINITE) != WAIT_OBJECT_0) {
            CancelIo(waiting_.get());
            DWORD ignored = 0;
            GetOverlappedResult(waiting_.get(), &overlapped, &ignored, TRUE);
            return nullptr;
          }
          DWORD ignored = 0;
          ready = GetOverlappedResult(waiting_.get(), &overlapped, &ignored, FALSE) != 0;
        }
      }
      if (!ready) {
        DisconnectNamedPipe(waiting_.get());
        continue;
      }
      // The next instance before this one is handed out, so that the name
      // never lapses while the program runs.
      Handle next = MakeInstance(name_, false);
      Handle taken = std::move(waiting_);
      waiting_ = std::move(next);
      return std::make_unique<PipeConnection>(std::move(taken));
    }
    return nullptr;
  }

  void Stop() override {
    stopped_ = true;
    SetEvent(stop_.get());
  }

 private:
  Handle claim_;
  std::wstring name_;
  Handle waiting_;
  Handle stop_;
  std::atomic<bool> stopped_ = false;
};

// Whether the process serving the opened pipe runs as this user.
bool OwnedByUser(HANDLE pipe) {
  std::vector<unsigned char> mine = UserTokenInfo();
  ULONG serverId = 0;
  if (mine.empty() || !GetNamedPipeServerProcessId(pipe, &serverId)) return false;
  const Handle server(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, serverId));
  HANDLE token = nullptr;
  if (server.get() == nullptr || !OpenProcessToken(server.get(), TOKEN_QUERY, &token)) return false;
  const Handle held(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> theirs(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, theirs.data(), size, &size)) return false;
  return EqualSid(UserSid(theirs), UserSid(mine)) != 0;
}

}  // namespace

std::string DefaultPlace() {
  const std::wstring sid = UserSidText();
  if (sid.empty()) return {};
  return Utf16ToUtf8(L"\\\\.\\pipe\\tunelark-" + sid);
}

Claim ClaimChannel(const std::string& place) {
  Claim claim;
  if (place.empty()) {
    claim.failure = "no place for the channel";
    return claim;
  }
  const std::wstring name = Utf8ToUtf16(place);
  UserOnly userOnly;
  Handle held(CreateMutexW(userOnly.Attributes(), FALSE, ClaimName(name).c_str()));
  const DWORD claimError = GetLastError();
  if (held.get() == nullptr && claimError != ERROR_ACCESS_DENIED) {
    claim.failure = "cannot claim " + place + " (error " + std::to_string(claimError) + ")";
    return claim;
  }
  // Made before, by a running program of this user or, denied, of another.
  if (held.get() == nullptr || claimError == ERROR_ALREADY_EXISTS) {
    claim.state = ClaimState::Taken;
    return claim;
  }
  Handle first = MakeInstance(name, true);
  if (first.get() == nullptr) {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY) {
      claim.state = ClaimState::Taken;
    } else {
      claim.failure = "cannot make the pipe " + place + " (error " + std::to_string(error) + ")";
    }
    return claim;
  }
  claim.state = ClaimState::Owned;
  claim.owner = std::make_unique<PipeOwner>(std::move(held), name, std::move(first));
  return claim;
}

std::unique_ptr<Connection> Connect(const std::string& place) {
  if (place.empty()) return nullptr;
  const std::wstring name = Utf8ToUtf16(place);
  for (int attempt = 0; attempt < 2; ++attempt) {
    Handle pipe(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (pipe.get() != nullptr) {
      if (!OwnedByUser(pipe.get())) return nullptr;
      return std::make_unique<PipeConnection>(std::move(pipe));
    }
    // Every instance busy with another start: wait for one to come free.
    if (GetLastError() != ERROR_PIPE_BUSY || !WaitNamedPipeW(name.c_str(), 1000)) return nullptr;
  }
  return nullptr;
}

}  // namespace tunelark::hand_over
