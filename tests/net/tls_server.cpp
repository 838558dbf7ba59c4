#include "tls_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tunelark::testing {

namespace {

constexpr unsigned char kSessionContext[] = "tunelark tests";

}  // namespace

UntrustedTlsServer::UntrustedTlsServer(const std::string& certificateFile, const std::string& keyFile) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  context_ = ctx;
  // The server's session cache and tickets are both on, so a client that
  // offers a session back, by either means, gets it resumed.
  if (ctx == nullptr || SSL_CTX_use_certificate_chain_file(ctx, certificateFile.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_set_session_id_context(ctx, kSessionContext, sizeof kSessionContext - 1) != 1) {
    return;
  }
  SSL_CTX_set_session_cache_mode(ctx, SSL_SESS_CACHE_SERVER);
  SSL_CTX_clear_options(ctx, SSL_OP_NO_TICKET);
  listenSocket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listenSocket_ < 0 || ::bind(listenSocket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenSocket_, 8) != 0 ||
      ::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    return;
  }
  port_ = ntohs(addr.sin_port);
  ready_ = true;
  thread_ = std::thread([this] { Serve(); });
}

UntrustedTlsServer::~UntrustedTlsServer() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenSocket_ >= 0) ::close(listenSocket_);
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::vector<TlsHandshake> UntrustedTlsServer::Handshakes() const {
  std::lock_guard lock(mutex_);
  return handshakes_;
}

// One connection at a time; every wait is a short poll so that the
// destructor's stop is seen promptly.
void UntrustedTlsServer::Serve() {
  while (!stopping_) {
    pollfd listening{listenSocket_, POLLIN, 0};
    if (::poll(&listening, 1, 50) <= 0) continue;
    int socket = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (socket < 0) continue;
    ++accepted_;
    timeval limit{0, 200 * 1000};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, socket);
    for (int attempt = 0; attempt < 50 && !stopping_; ++attempt) {
      int done = SSL_accept(ssl);
      if (done == 1) {
        Answer(ssl);
        break;
      }
      int error = SSL_get_error(ssl, done);
      if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) break;
    }
    SSL_free(ssl);
    ERR_clear_error();
    ::close(socket);
  }
}

// The handshake is recorded before any reply, so a client that has its
// response also sees its handshake in Handshakes(). Every answer offers to
// keep the connection, and requests are served on it until the client
// closes it or goes quiet, so that a client that reuses connections would
// be seen to.
void UntrustedTlsServer::Answer(void* handle) {
  SSL* ssl = static_cast<SSL*>(handle);
  const char* name = SSL_get_servername(ssl, TLSEXT_NAMETYPE_host_name);
  {
    std::lock_guard lock(mutex_);
    handshakes_.push_back({name != nullptr ? name : "", SSL_session_reused(ssl) == 1});
  }
  const std::string response = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kTlsServerBody.size()) +
                               "\r\nConnection: keep-alive\r\n\r\n" + std::string(kTlsServerBody);
  std::string pending;
  char buffer[1024];
  for (int reads = 0; reads < 25 && !stopping_; ++reads) {
    if (std::size_t end = pending.find("\r\n\r\n"); end != std::string::npos) {
      pending.erase(0, end + 4);
      reads = 0;
      if (SSL_write(ssl, response.data(), static_cast<int>(response.size())) <= 0) break;
      continue;
    }
    int got = SSL_read(ssl, buffer, sizeof buffer);
    if (got > 0) {
      requestBytes_ += got;
      pending.append(buffer, static_cast<std::size_t>(got));
    } else if (SSL_get_error(ssl, got) != SSL_ERROR_WANT_READ) {
      break;
    }
  }
  // Marked as shut down, the session stays in the server's cache; quiet, so
  // nothing is written to a client that may have gone (no SIGPIPE).
  SSL_set_quiet_shutdown(ssl, 1);
  SSL_shutdown(ssl);
}

}  // namespace tunelark::testing
