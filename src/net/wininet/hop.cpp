// One hop over WinINet. Redirects are left to the caller (WinINet has no
// limit of its own on some platforms: wine follows a redirect loop for
// ever), so every hop is checked before it is made.
#include "net/hop.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "net/fetch_limits.h"
#include "net/fetch_settings.h"
#include "net/wininet/timeouts.h"
#include "net/wininet/wininet_root.h"
#include "net/wire_address.h"
#include "text/reasons.h"

namespace tunelark {
namespace {

struct HandleCloser {
  void operator()(void* handle) const { InternetCloseHandle(static_cast<HINTERNET>(handle)); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Receiving fields of InternetCrackUrlA, each with room for its terminator,
// so that a part longer than its limit fails the split.
constexpr DWORD kHostField = kMaxHostLength + 1;
constexpr DWORD kPathField = kMaxTargetLength + 1;
constexpr DWORD kUserNameField = kMaxUserNameLength + 1;
constexpr DWORD kPasswordField = kMaxPasswordLength + 1;

// The address as the canonicaliser takes it. Credentials stay out of it:
// they go to the connection as they are, whatever characters they hold.
std::string JoinAddress(const AddressParts& parts) {
  return parts.scheme + "://" + parts.host + ":" + std::to_string(parts.port) + parts.target;
}

// "." and ".." resolved, nothing encoded or decoded; empty on failure.
std::string Canonicalize(const std::string& address) {
  std::vector<char> buffer(address.size() + 1);
  DWORD size = static_cast<DWORD>(buffer.size());
  if (!InternetCanonicalizeUrlA(address.c_str(), buffer.data(), &size, ICU_NO_ENCODE)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    buffer.assign(size + 1, '\0');
    size = static_cast<DWORD>(buffer.size());
    if (!InternetCanonicalizeUrlA(address.c_str(), buffer.data(), &size, ICU_NO_ENCODE)) return {};
  }
  return std::string(buffer.data(), size);
}

struct CrackedAddress {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  std::string host;
  INTERNET_PORT port = 0;
  std::string target;  // path with query
};

std::optional<CrackedAddress> Crack(const std::string& canonical) {
  char host[kHostField] = {};
  char path[kPathField] = {};
  char userName[kUserNameField] = {};
  char password[kPasswordField] = {};
  URL_COMPONENTSA components{};
  components.dwStructSize = sizeof components;
  components.lpszHostName = host;
  components.dwHostNameLength = kHostField;
  components.lpszUrlPath = path;
  components.dwUrlPathLength = kPathField;
  components.lpszUserName = userName;
  components.dwUserNameLength = kUserNameField;
  components.lpszPassword = password;
  components.dwPasswordLength = kPasswordField;
  if (!InternetCrackUrlA(canonical.c_str(), 0, 0, &components)) return std::nullopt;
  CrackedAddress cracked;
  cracked.scheme = components.nScheme;
  cracked.host.assign(host, components.dwHostNameLength);
  cracked.port = components.nPort;
  cracked.target.assign(path, components.dwUrlPathLength);
  if (cracked.target.empty()) cracked.target = "/";
  return cracked;
}

// The system's proxy settings for the root, unless the settings name a proxy
// of their own (or none), and no proxy credentials of our own for the
// connection. Failures change nothing that matters: the request then goes
// direct or with what the system supplies.
void UseConfiguredProxy(HINTERNET root, HINTERNET connection, const FetchSettings& settings) {
  if (!settings.proxy) {
    INTERNET_PROXY_INFO proxy{};
    proxy.dwAccessType = INTERNET_OPEN_TYPE_PRECONFIG;
    InternetSetOptionA(root, INTERNET_OPTION_PROXY, &proxy, sizeof proxy);
  }
  char empty[] = "";
  InternetSetOptionA(connection, INTERNET_OPTION_PROXY_USERNAME, empty, sizeof empty);
  InternetSetOptionA(connection, INTERNET_OPTION_PROXY_PASSWORD, empty, sizeof empty);
}

std::string FailureOf(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return std::string(reasons::kHostNotFound.english);
    case ERROR_INTERNET_CANNOT_CONNECT: return std::string(reasons::kConnectionRefused.english);
    case ERROR_INTERNET_TIMEOUT: return std::string(reasons::kTimedOut.english);
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_INTERNET_CONNECTION_ABORTED: return std::string(reasons::kConnectionReset.english);
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_INVALID_CERT: return std::string(reasons::kCertificateRejected.english);
    case ERROR_NOT_ENOUGH_MEMORY: return std::string(reasons::kOutOfMemory.english);
    default: return "WinINet error " + std::to_string(error);
  }
}

HopEnd Broken(std::string reason, bool lasting = false) {
  HopEnd end;
  end.failure = std::move(reason);
  end.lasting = lasting;
  return end;
}

std::string RequestHeaders(const HopRequest& request) {
  std::string headers = "Accept: */*\r\n";
  if (!request.referer.empty()) headers += "Referer: " + EscapeUnsendableBytes(request.referer) + "\r\n";
  if (request.rangeFrom > 0) headers += "Range: bytes=" + std::to_string(request.rangeFrom) + "-\r\n";
  return headers + "\r\n";
}

std::optional<std::string> HeaderText(HINTERNET request, DWORD query, DWORD field = 256) {
  std::vector<char> value(field);
  DWORD size = static_cast<DWORD>(value.size());
  if (!HttpQueryInfoA(request, query, value.data(), &size, nullptr)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    value.assign(size + 1, '\0');
    if (!HttpQueryInfoA(request, query, value.data(), &size, nullptr)) return std::nullopt;
  }
  return std::string(value.data(), size);
}

// The Content-Length as WinINet hands it over, read into a field of
// kContentLengthField bytes, so a longer value counts as missing.
ContentLength ResponseContentLength(HINTERNET request) {
  char value[kContentLengthField] = {};
  DWORD size = sizeof value;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, value, &size, nullptr)) {
    return ReadContentLength(std::nullopt);
  }
  return ReadContentLength(std::string_view(value, size));
}

ResponseHead HeadOf(HINTERNET request) {
  ResponseHead head;
  DWORD status = 0;
  DWORD size = sizeof status;
  if (HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
    head.status = static_cast<long>(status);
  }
  head.hasLocation = HeaderText(request, HTTP_QUERY_LOCATION).has_value();
  head.contentType = HeaderText(request, HTTP_QUERY_CONTENT_TYPE);
  head.contentRange = HeaderText(request, HTTP_QUERY_CONTENT_RANGE);
  head.contentLength = ResponseContentLength(request);
  return head;
}

// The Location resolved against the address that answered.
std::optional<std::string> LocationOf(HINTERNET request, const std::string& answered) {
  std::optional<std::string> location = HeaderText(request, HTTP_QUERY_LOCATION, kPathField);
  if (!location) return std::nullopt;
  std::vector<char> combined(answered.size() + location->size() + kPathField);
  DWORD size = static_cast<DWORD>(combined.size());
  if (!InternetCombineUrlA(answered.c_str(), location->c_str(), combined.data(), &size, ICU_NO_ENCODE)) {
    return std::nullopt;
  }
  return std::string(combined.data(), size);
}

// Each read asks only for what has arrived, up to a piece: a read that
// waits for a whole piece loses its bytes when the connection breaks on
// the way, and the bytes that did arrive are handed on.
HopEnd PassBody(HINTERNET request, std::size_t pieceSize, ResponseReceiver& receiver, HopEnd end) {
  std::string piece;
  try {
    piece.resize(pieceSize);
  } catch (const std::bad_alloc&) {
    end.failure = "out of memory";
    return end;
  }
  for (;;) {
    // WinINet's waits cannot be woken, so a cancel is felt between pieces.
    if (!receiver.KeepGoing()) {
      end.stopped = true;
      return end;
    }
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      end.failure = FailureOf(GetLastError());
      return end;
    }
    if (available == 0) return end;
    DWORD got = 0;
    if (!InternetReadFile(request, piece.data(), std::min(available, static_cast<DWORD>(piece.size())), &got)) {
      end.failure = FailureOf(GetLastError());
      return end;
    }
    if (got == 0) return end;
    if (!receiver.Body(std::string_view(piece.data(), got))) {
      end.stopped = true;
      return end;
    }
  }
}

}  // namespace

HopEnd MakeHop(HttpClientRoot& root, const HopRequest& request, ResponseReceiver& receiver) {
  receiver.HopStarts();
  if (!receiver.KeepGoing()) {
    HopEnd stopped;
    stopped.stopped = true;
    return stopped;
  }
  const FetchSettings& settings = CurrentFetchSettings();
  const std::string canonical = Canonicalize(JoinAddress(request.address));
  std::optional<CrackedAddress> cracked = canonical.empty() ? std::nullopt : Crack(canonical);
  if (!cracked) return Broken("not a usable address", true);
  const bool secure = cracked->scheme == INTERNET_SCHEME_HTTPS;
  if (!secure && cracked->scheme != INTERNET_SCHEME_HTTP) {
    return Broken("not an http or https address", true);
  }

  // WinINet holds the credentials back until the server asks with a 401
  // challenge.
  const Credentials none;
  const Credentials& credentials = request.credentials ? *request.credentials : none;
  Handle connection(InternetConnectA(root.handle, cracked->host.c_str(), cracked->port,
                                     credentials.userName.c_str(), credentials.password.c_str(),
                                     INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return Broken(FailureOf(GetLastError()));
  UseConfiguredProxy(root.handle, connection.get(), settings);
  SetTimeouts(connection.get(), settings);

  const char* acceptTypes[] = {"*/*", nullptr};
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (secure) flags |= INTERNET_FLAG_SECURE;
  // Declared after the connection, so that it is closed first.
  Handle sent(HttpOpenRequestA(connection.get(), "GET", cracked->target.c_str(), "HTTP/1.0", nullptr, acceptTypes,
                               flags, 0));
  if (!sent) return Broken(FailureOf(GetLastError()));
  SetTimeouts(sent.get(), settings);
  const std::string headers = RequestHeaders(request);
  const auto start = std::chrono::steady_clock::now();
  if (!HttpSendRequestA(sent.get(), headers.data(), static_cast<DWORD>(headers.size()), nullptr, 0)) {
    const DWORD error = GetLastError();
    // Some clients (wine's among them) report a receive that ran into its
    // time-out as a broken connection; one that failed only after waiting
    // the whole time has timed out.
    const bool waitedItOut = std::chrono::steady_clock::now() - start >= settings.stallTimeout;
    const bool broken = error == ERROR_INTERNET_CONNECTION_ABORTED || error == ERROR_INTERNET_CONNECTION_RESET;
    return Broken(FailureOf(broken && waitedItOut ? ERROR_INTERNET_TIMEOUT : error));
  }

  const ResponseHead head = HeadOf(sent.get());
  HopEnd end;
  end.status = head.status;
  if (head.hasLocation) end.location = LocationOf(sent.get(), canonical);
  if (!receiver.Head(head)) {
    end.stopped = true;
    return end;
  }
  const std::size_t piece = request.piecesByLength ? head.contentLength.pieceSize : request.piece;
  return PassBody(sent.get(), piece, receiver, std::move(end));
}

}  // namespace tunelark
