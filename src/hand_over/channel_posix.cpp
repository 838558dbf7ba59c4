// The channel on Linux: a folder of the user's own (0700, owned by the
// user, checked, never followed through a link), a lock file in it held
// with flock for the program's life, and a local socket (0600) beside it.
// The lock decides who runs, not the socket: a socket file left by a
// program killed with -9 is removed by the next owner.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "hand_over/channel.h"

namespace tunelark::hand_over {
namespace {

constexpr int kTalkTimeoutMs = 3000;

std::string Reason(std::string_view what, int error) { return std::string(what) + ": " + std::strerror(error); }

// A descriptor closed with its holder.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

std::string SocketPath(const std::string& place) { return place + "/instance.socket"; }
std::string LockPath(const std::string& place) { return place + "/instance.lock"; }

// The folder made if missing; refused unless it is a real folder of this
// user's that no one else may enter, since whoever may write there could
// put a socket of their own in place of ours.
std::string EnsurePrivateFolder(const std::string& place) {
  if (mkdir(place.c_str(), 0700) != 0 && errno != EEXIST) return Reason("cannot make " + place, errno);
  struct stat facts {};
  if (lstat(place.c_str(), &facts) != 0) return Reason("cannot look at " + place, errno);
  if (!S_ISDIR(facts.st_mode)) return place + " is not a folder";
  if (facts.st_uid != getuid()) return place + " belongs to another user";
  if ((facts.st_mode & 0077) != 0) return place + " is open to other users";
  return {};
}

bool WaitFor(int fd, short events) {
  pollfd one{fd, events, 0};
  for (;;) {
    const int ready = poll(&one, 1, kTalkTimeoutMs);
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

class SocketConnection final : public Connection {
 public:
  explicit SocketConnection(Descriptor socket) : socket_(std::move(socket)) {}

  bool ReadExactly(char* into, std::size_t size) override {
    while (size > 0) {
      if (!WaitFor(socket_.get(), POLLIN)) return false;
      const ssize_t got = recv(socket_.get(), into, size, 0);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) return false;
      into += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

  bool WriteAll(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (!WaitFor(socket_.get(), POLLOUT)) return false;
      const ssize_t put = send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (put < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (put <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
  }

 private:
  Descriptor socket_;
};

class SocketOwner final : public ChannelOwner {
 public:
  SocketOwner(Descriptor lock, Descriptor listening, Descriptor wakeRead, Descriptor wakeWrite)
      : lock_(std::move(lock)),
        listening_(std::move(listening)),
        wakeRead_(std::move(wakeRead)),
        wakeWrite_(std::move(wakeWrite)) {}

  std::unique_ptr<Connection> Accept() override {
    while (!stopped_) {
      pollfd both[2] = {{listening_.get(), POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
      if (poll(both, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return nullptr;
      }
      if (stopped_ || both[1].revents != 0) return nullptr;
      Descriptor peer(accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (peer.get() < 0) continue;  // the peer gave up before we took it
      // Only this user's programs: the folder's rights keep others out, and
      // the peer's own word says so too.
      ucred peerCred{};
      socklen_t size = sizeof peerCred;
      if (getsockopt(peer.get(), SOL_SOCKET, SO_PEERCRED, &peerCred, &size) != 0 || peerCred.uid != getuid()) {
        continue;
      }
      return std::make_unique<SocketConnection>(std::move(peer));
    }
    return nullptr;
  }

  void Stop() override {
    stopped_ = true;
    const char wake = 1;
    [[maybe_unused]] const ssize_t ignored = write(wakeWrite_.get(), &wake, 1);
  }

 private:
  Descriptor lock_;  // held, not read: the claim itself
  Descriptor listening_;
  Descriptor wakeRead_;
  Descriptor wakeWrite_;
  std::atomic<bool> stopped_ = false;
};

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

}  // namespace

std::string DefaultPlace() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/tunelark";
  return "/tmp/tunelark-" + std::to_string(getuid());
}

Claim ClaimChannel(const std::string& place) {
  Claim claim;
  if (place.empty()) {
    claim.failure = "no place for the channel";
    return claim;
  }
  if (std::string wrong = EnsurePrivateFolder(place); !wrong.empty()) {
    claim.failure = std::move(wrong);
    return claim;
  }
  Descriptor lock(open(LockPath(place).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (lock.get() < 0) {
    claim.failure = Reason("cannot open " + LockPath(place), errno);
    return claim;
  }
  if (flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      claim.state = ClaimState::Taken;
    } else {
      claim.failure = Reason("cannot lock " + LockPath(place), errno);
    }
    return claim;
  }
  const std::string path = SocketPath(place);
  sockaddr_un address;
  if (!FillAddress(path, address)) {
    claim.failure = path + " is too long for a local socket";
    return claim;
  }
  // Left by an owner that died; the lock says none lives now.
  unlink(path.c_str());
  Descriptor listening(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (listening.get() < 0) {
    claim.failure = Reason("cannot make a local socket", errno);
    return claim;
  }
  const mode_t before = umask(0077);
  const int bound = bind(listening.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int bindError = errno;
  umask(before);
  if (bound != 0) {
    claim.failure = Reason("cannot bind " + path, bindError);
    return claim;
  }
  chmod(path.c_str(), 0600);
  if (listen(listening.get(), 16) != 0) {
    claim.failure = Reason("cannot listen on " + path, errno);
    return claim;
  }
  int wake[2];
  if (pipe2(wake, O_CLOEXEC) != 0) {
    claim.failure = Reason("cannot make a pipe", errno);
    return claim;
  }
  claim.state = ClaimState::Owned;
  claim.owner = std::make_unique<SocketOwner>(std::move(lock), std::move(listening), Descriptor(wake[0]),
                                              Descriptor(wake[1]));
  return claim;
}

std::unique_ptr<Connection> Connect(const std::string& place) {
  sockaddr_un address;
  if (place.empty() || !FillAddress(SocketPath(place), address)) return nullptr;
  // The addresses go only to a program of this user's, in a folder only
  // this user may write to.
  if (!EnsurePrivateFolder(place).empty()) return nullptr;
  Descriptor peer(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (peer.get() < 0) return nullptr;
  if (connect(peer.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return nullptr;
  ucred ownerCred{};
  socklen_t size = sizeof ownerCred;
  if (getsockopt(peer.get(), SOL_SOCKET, SO_PEERCRED, &ownerCred, &size) != 0 || ownerCred.uid != getuid()) {
    return nullptr;
  }
  const int flags = fcntl(peer.get(), F_GETFL);
  fcntl(peer.get(), F_SETFL, flags | O_NONBLOCK);
  return std::make_unique<SocketConnection>(std::move(peer));
}

}  // namespace tunelark::hand_over
