// The HTTP client of the Windows build: WinINet, synchronous, with the root
// handle held by the fetch context. Redirects are followed here rather than
// by WinINet, which has no limit of its own on some platforms (wine follows a
// redirect loop for ever): every hop is checked before it is made, and the
// body cap and the time-outs hold as in the Linux build.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/body_collector.h"
#include "net/content_length.h"
#include "net/fetch_limits.h"
#include "net/http_client.h"
#include "net/redirect_policy.h"
#include "net/wininet_content_length.h"
#include "net/wire_address.h"

namespace tunelark {

namespace {

constexpr char kAcceptHeader[] = "Accept: */*\r\n\r\n";

// Receiving fields of InternetCrackUrlA, each with room for its terminator,
// so that a part longer than its limit fails the split.
constexpr DWORD kHostField = kMaxHostLength + 1;
constexpr DWORD kPathField = kMaxTargetLength + 1;
constexpr DWORD kUserNameField = kMaxUserNameLength + 1;
constexpr DWORD kPasswordField = kMaxPasswordLength + 1;

DWORD Milliseconds(std::chrono::seconds duration) {
  return static_cast<DWORD>(std::chrono::milliseconds(duration).count());
}

// WinINet has no stall rule of its own: a send or receive that waits this
// long for a byte ends the transfer. Set on the root for every connection,
// and on each connection again, since the root outlives a change of the
// settings.
void SetTimeouts(HINTERNET handle, const FetchSettings& settings) {
  const std::pair<DWORD, DWORD> timeouts[] = {
      {INTERNET_OPTION_CONNECT_TIMEOUT, Milliseconds(settings.connectTimeout)},
      {INTERNET_OPTION_SEND_TIMEOUT, Milliseconds(settings.stallTimeout)},
      {INTERNET_OPTION_RECEIVE_TIMEOUT, Milliseconds(settings.stallTimeout)},
  };
  for (auto [option, milliseconds] : timeouts) {
    InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
  }
}

struct HandleCloser {
  void operator()(void* handle) const { InternetCloseHandle(static_cast<HINTERNET>(handle)); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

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
  std::string userName;
  std::string password;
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
  cracked.userName.assign(userName, components.dwUserNameLength);
  cracked.password.assign(password, components.dwPasswordLength);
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

}  // namespace

struct HttpClientRoot {
  HINTERNET handle = nullptr;
};

void HttpClientRootDeleter::operator()(HttpClientRoot* root) const {
  InternetCloseHandle(root->handle);
  delete root;
}

bool ProxySchemeSupported(std::string_view scheme) { return scheme == "http"; }

HttpClientRoot* OpenHttpClientRoot(const FetchSettings& settings) {
  // Opened with the system's proxy settings from the start: the proxy option
  // set on the handle for every request says the same on Windows, but wine
  // ignores it on a handle and would go direct past any configured proxy. A
  // proxy of the settings is named as WinINet takes it, "host:port".
  DWORD access = INTERNET_OPEN_TYPE_PRECONFIG;
  std::string proxy;
  if (settings.proxy) {
    proxy = *settings.proxy;
    if (const std::size_t scheme = proxy.find("://"); scheme != std::string::npos) proxy.erase(0, scheme + 3);
    while (!proxy.empty() && proxy.back() == '/') proxy.pop_back();
    access = proxy.empty() ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY;
  }
  HINTERNET handle = InternetOpenA(kUserAgent, access, proxy.empty() ? nullptr : proxy.c_str(), nullptr, 0);
  if (handle == nullptr) return nullptr;
  SetTimeouts(handle, settings);
  return new HttpClientRoot{handle};
}

ContentLength ResponseContentLength(HINTERNET request) {
  char value[kContentLengthField] = {};
  DWORD size = sizeof value;
  if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, value, &size, nullptr)) {
    return ReadContentLength(std::nullopt);
  }
  return ReadContentLength(std::string_view(value, size));
}

namespace {

// Where a redirect response leads: the Location resolved against the
// address that answered, or nothing when it is not a followed redirect or
// leads to an address that is not fetched.
std::optional<AddressParts> RedirectTarget(HINTERNET request, const std::string& answered) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
      !IsFollowedRedirectStatus(static_cast<long>(status))) {
    return std::nullopt;
  }
  std::vector<char> location(kPathField);
  size = static_cast<DWORD>(location.size());
  if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    location.assign(size + 1, '\0');
    if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) return std::nullopt;
  }
  std::vector<char> combined(answered.size() + size + kPathField);
  DWORD combinedSize = static_cast<DWORD>(combined.size());
  if (!InternetCombineUrlA(answered.c_str(), location.data(), combined.data(), &combinedSize, ICU_NO_ENCODE)) {
    return std::nullopt;
  }
  std::string next(combined.data(), combinedSize);
  std::optional<AddressParts> parts = SplitAddress(CanonicalizeAddress(CutFragment(next)));
  if (!parts || !IsFetchedScheme(parts->scheme)) return std::nullopt;
  return parts;
}

// Why a WinINet call failed, in the words a user reads.
std::string FailureOf(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return "host not found";
    case ERROR_INTERNET_CANNOT_CONNECT: return "connection refused";
    case ERROR_INTERNET_TIMEOUT: return "timed out";
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_INTERNET_CONNECTION_ABORTED: return "connection reset";
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_INVALID_CERT: return "certificate rejected";
    case ERROR_NOT_ENOUGH_MEMORY: return "out of memory";
    default: return "WinINet error " + std::to_string(error);
  }
}

struct ReadResult {
  std::string body;
  std::string failure;
};

// The body of the response, read in pieces sized by its Content-Length.
ReadResult ReadBody(HINTERNET request) {
  const ContentLength length = ResponseContentLength(request);
  BodyCollector body;
  body.DeclareLength(length.declared);
  std::string piece;
  try {
    piece.resize(length.pieceSize);
  } catch (const std::bad_alloc&) {
    return {{}, "out of memory"};
  }
  std::string failure;
  // Each read asks only for what has arrived, up to a piece: a read that
  // waits for a whole piece loses its bytes when the connection breaks on
  // the way, and the bytes that did arrive are the result then.
  for (;;) {
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) {
      failure = FailureOf(GetLastError());
      break;
    }
    if (available == 0) break;
    const DWORD wanted = std::min(available, static_cast<DWORD>(piece.size()));
    DWORD got = 0;
    if (!InternetReadFile(request, piece.data(), wanted, &got)) {
      failure = FailureOf(GetLastError());
      break;
    }
    if (got == 0) break;
    if (body.Append(std::string_view(piece.data(), got)) < got) {
      failure = "body over the limit";
      break;
    }
  }
  return {body.Take(), std::move(failure)};
}

long StatusOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return static_cast<long>(status);
}

struct HopResult {
  HttpOutcome outcome;
  std::optional<AddressParts> next;  // set when the response redirects
};

HopResult Failed(std::string failure) {
  HopResult result;
  result.outcome.failure = std::move(failure);
  return result;
}

// One request and its response. The credentials of the address go only to
// the address's own scheme, host and port, never to where a redirect leads;
// WinINet holds them back until the server asks with a 401 challenge.
HopResult FetchHop(HttpClientRoot& root, const AddressParts& hop, const AddressParts& origin,
                   const FetchSettings& settings) {
  std::string canonical = Canonicalize(JoinAddress(hop));
  if (canonical.empty()) return Failed("not a usable address");
  std::optional<CrackedAddress> cracked = Crack(canonical);
  if (!cracked) return Failed("not a usable address");
  const bool secure = cracked->scheme == INTERNET_SCHEME_HTTPS;
  if (!secure && cracked->scheme != INTERNET_SCHEME_HTTP) return Failed("not an http or https address");

  const bool offer = SameOrigin(hop, origin);
  Handle connection(InternetConnectA(root.handle, cracked->host.c_str(), cracked->port,
                                     offer ? origin.userName.c_str() : "", offer ? origin.password.c_str() : "",
                                     INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return Failed(FailureOf(GetLastError()));
  UseConfiguredProxy(root.handle, connection.get(), settings);
  SetTimeouts(connection.get(), settings);

  const char* acceptTypes[] = {"*/*", nullptr};
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (secure) flags |= INTERNET_FLAG_SECURE;
  // Declared after the connection so that it is closed first.
  Handle request(HttpOpenRequestA(connection.get(), "GET", cracked->target.c_str(), "HTTP/1.0",
                                  nullptr, acceptTypes, flags, 0));
  if (!request) return Failed(FailureOf(GetLastError()));
  SetTimeouts(request.get(), settings);
  const auto sent = std::chrono::steady_clock::now();
  if (!HttpSendRequestA(request.get(), kAcceptHeader, sizeof kAcceptHeader - 1, nullptr, 0)) {
    const DWORD error = GetLastError();
    // Some clients (wine's among them) report a receive that ran into its
    // time-out as a broken connection; one that failed only after waiting
    // the whole time has timed out.
    if ((error == ERROR_INTERNET_CONNECTION_ABORTED || error == ERROR_INTERNET_CONNECTION_RESET) &&
        std::chrono::steady_clock::now() - sent >= settings.stallTimeout) {
      return Failed(FailureOf(ERROR_INTERNET_TIMEOUT));
    }
    return Failed(FailureOf(error));
  }

  HopResult result;
  result.outcome.status = StatusOf(request.get());
  result.next = RedirectTarget(request.get(), canonical);
  if (!result.next) {
    ReadResult read = ReadBody(request.get());
    result.outcome.body = std::move(read.body);
    result.outcome.failure = std::move(read.failure);
  }
  return result;
}

}  // namespace

HttpOutcome HttpGet(HttpClientRoot& root, const AddressParts& address, const FetchSettings& settings) {
  AddressParts hop = address;
  for (int redirects = 0;; ++redirects) {
    HopResult result = FetchHop(root, hop, address, settings);
    if (!result.next) return std::move(result.outcome);
    if (redirects == kMaxRedirects) {
      HttpOutcome tooMany;
      tooMany.status = result.outcome.status;
      tooMany.failure = "too many redirects";
      return tooMany;
    }
    hop = std::move(*result.next);
  }
}

}  // namespace tunelark
