// A TLS listener on 127.0.0.1 that presents the committed self-signed test
// certificate, which no client trusts unless told to. It counts handshakes
// begun and HTTP request bytes received after one succeeded, records whether
// each handshake resumed an earlier session, and answers every request with
// kTlsServerBody on a connection it offers to keep.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tunelark::testing {

inline constexpr std::string_view kTlsServerBody = "served over TLS";

// One handshake that succeeded, in the order they came.
struct TlsHandshake {
  std::string serverName;  // as the client named it (SNI); empty for an address
  bool resumed = false;    // an earlier session taken up, not a full handshake
};

class UntrustedTlsServer {
 public:
  UntrustedTlsServer(const std::string& certificateFile, const std::string& keyFile);
  ~UntrustedTlsServer();
  UntrustedTlsServer(const UntrustedTlsServer&) = delete;
  UntrustedTlsServer& operator=(const UntrustedTlsServer&) = delete;

  bool Ready() const { return ready_; }
  int Port() const { return port_; }
  int ConnectionsAccepted() const { return accepted_; }
  int RequestBytesReceived() const { return requestBytes_; }
  std::vector<TlsHandshake> Handshakes() const;

 private:
  void Serve();
  void Answer(void* ssl);  // SSL, after a handshake that succeeded

  void* context_ = nullptr;  // SSL_CTX
  int listenSocket_ = -1;
  int port_ = 0;
  bool ready_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::atomic<int> requestBytes_{0};
  mutable std::mutex mutex_;
  std::vector<TlsHandshake> handshakes_;
  std::thread thread_;
};

}  // namespace tunelark::testing
