/*
 * Sends one GET over WinINet and reads what the caller needs of its answer. SendRequest joins the
 * address parts, canonicalises and cracks them, and refuses anything but http and https. It then
 * opens a connection that carries the origin's credentials only when the hop shares that origin,
 * and sends the request with WinINet's own redirects turned off. The SentRequest it returns owns
 * both handles and the canonical address. RedirectTarget resolves a followed redirect's Location
 * against that address, StatusOf reads the status, and FailureOf turns WinINet error codes into
 * reasons a user reads.
 */
#include "net/wininet_request.h"

#include <chrono>
#include <utility>
#include <vector>

#include "net/fetch_limits.h"
#include "net/redirect_policy.h"
#include "net/wire_address.h"

namespace tunelark {
namespace {

// Seconds become WinINet's DWORD milliseconds, so 30 s gives 30000.
DWORD Milliseconds(std::chrono::seconds duration) {
  return static_cast<DWORD>(std::chrono::milliseconds(duration).count());
}

// Receiving fields of InternetCrackUrlA, each with room for its terminator,
// so that a part longer than its limit fails the split.
constexpr DWORD kHostField = kMaxHostLength + 1;
// kPathField also sizes the first read of a Location and the spare room kept when that Location is
// combined in RedirectTarget.
constexpr DWORD kPathField = kMaxTargetLength + 1;
constexpr DWORD kUserNameField = kMaxUserNameLength + 1;
constexpr DWORD kPasswordField = kMaxPasswordLength + 1;

// The address as the canonicaliser takes it. Credentials stay out of it:
// they go to the connection as they are, whatever characters they hold.
std::string JoinAddress(const AddressParts& parts) {
  // The port is always written out, even when it is the scheme's default, and the target follows
  // it directly with nothing put between them.
  return parts.scheme + "://" + parts.host + ":" + std::to_string(parts.port) + parts.target;
}

// "." and ".." resolved, nothing encoded or decoded; empty on failure.
std::string Canonicalize(const std::string& address) {
  // The first try has room for the input and its terminator.
  std::vector<char> buffer(address.size() + 1);
  DWORD size = static_cast<DWORD>(buffer.size());
  if (!InternetCanonicalizeUrlA(address.c_str(), buffer.data(), &size, ICU_NO_ENCODE)) {
    // Any error other than a buffer that is too small ends here with the empty string, which
    // callers take as failure.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    // The size that WinINet reported, plus one byte, is used for the second and last try.
    buffer.assign(size + 1, '\0');
    size = static_cast<DWORD>(buffer.size());
    if (!InternetCanonicalizeUrlA(address.c_str(), buffer.data(), &size, ICU_NO_ENCODE)) return {};
  }
  // On success, size holds the length written, without the terminator.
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

// Each lpsz buffer, with its length, tells InternetCrackUrlA to copy that part into it; on return
// each length is the part's length without its terminator.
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
  // A URL length of 0 means the string is read up to its terminator, and flags of 0 ask for no
  // decoding or escaping.
  if (!InternetCrackUrlA(canonical.c_str(), 0, 0, &components)) return std::nullopt;
  CrackedAddress cracked;
  cracked.scheme = components.nScheme;
  cracked.host.assign(host, components.dwHostNameLength);
  cracked.port = components.nPort;
  cracked.userName.assign(userName, components.dwUserNameLength);
  cracked.password.assign(password, components.dwPasswordLength);
  cracked.target.assign(path, components.dwUrlPathLength);
  // An address with no path still requests the root.
  if (cracked.target.empty()) cracked.target = "/";
  return cracked;
}

// The system's proxy settings for the root, unless the settings name a proxy
// of their own (or none), and no proxy credentials of our own for the
// connection. Failures change nothing that matters: the request then goes
// direct or with what the system supplies.
void UseConfiguredProxy(HINTERNET root, HINTERNET connection, const FetchSettings& settings) {
  // With no proxy in the settings, the root is given the system's preconfigured proxy.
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

// Each wait on the handle is bounded: connecting by connectTimeout, and every send and receive by
// stallTimeout.
void SetTimeouts(HINTERNET handle, const FetchSettings& settings) {
  const std::pair<DWORD, DWORD> timeouts[] = {
      {INTERNET_OPTION_CONNECT_TIMEOUT, Milliseconds(settings.connectTimeout)},
      {INTERNET_OPTION_SEND_TIMEOUT, Milliseconds(settings.stallTimeout)},
      {INTERNET_OPTION_RECEIVE_TIMEOUT, Milliseconds(settings.stallTimeout)},
  };
  // Each pair is copied, so milliseconds is a local whose address the option call reads.
  for (auto [option, milliseconds] : timeouts) {
    InternetSetOptionA(handle, option, &milliseconds, sizeof milliseconds);
  }
}

// On every empty return, failure holds a reason; on success it is left as it was.
std::optional<SentRequest> SendRequest(HttpClientRoot& root, const AddressParts& hop, const AddressParts& origin,
                                       const FetchSettings& settings, std::string_view headers,
                                       std::string& failure) {
  SentRequest sent;
  // The canonical form is kept in the result because RedirectTarget resolves a relative Location
  // against it.
  sent.canonical = Canonicalize(JoinAddress(hop));
  // An empty canonical form means Canonicalize failed, so cracking is skipped.
  std::optional<CrackedAddress> cracked = sent.canonical.empty() ? std::nullopt : Crack(sent.canonical);
  if (!cracked) {
    failure = "not a usable address";
    return std::nullopt;
  }
  const bool secure = cracked->scheme == INTERNET_SCHEME_HTTPS;
  // Crack accepts any scheme WinINet knows, so everything but http and https is turned away here,
  // before anything is opened.
  if (!secure && cracked->scheme != INTERNET_SCHEME_HTTP) {
    failure = "not an http or https address";
    return std::nullopt;
  }

  // When SameOrigin rejects the hop, empty strings go in place of the origin's user name and
  // password.
  const bool offer = SameOrigin(hop, origin);
  sent.connection.reset(InternetConnectA(root.handle, cracked->host.c_str(), cracked->port,
                                         offer ? origin.userName.c_str() : "", offer ? origin.password.c_str() : "",
                                         INTERNET_SERVICE_HTTP, 0, 0));
  // From here on, a return drops any handle already opened in sent, which closes it.
  if (!sent.connection) {
    failure = FailureOf(GetLastError());
    return std::nullopt;
  }
  // These are set on the connection before the request is opened from it; the time-outs are set
  // again on the request itself.
  UseConfiguredProxy(root.handle, sent.connection.get(), settings);
  SetTimeouts(sent.connection.get(), settings);

  const char* acceptTypes[] = {"*/*", nullptr};
  // RELOAD and NO_CACHE_WRITE keep the cache out in both directions, and NO_AUTO_REDIRECT leaves a
  // 3xx response for the caller to check with RedirectTarget.
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT;
  if (secure) flags |= INTERNET_FLAG_SECURE;
  sent.request.reset(HttpOpenRequestA(sent.connection.get(), "GET", cracked->target.c_str(), "HTTP/1.0", nullptr,
                                      acceptTypes, flags, 0));
  if (!sent.request) {
    failure = FailureOf(GetLastError());
    return std::nullopt;
  }
  SetTimeouts(sent.request.get(), settings);
  // Timing starts just before the send, so that a failure can be measured against the stall
  // time-out.
  const auto start = std::chrono::steady_clock::now();
  if (!HttpSendRequestA(sent.request.get(), headers.data(), static_cast<DWORD>(headers.size()), nullptr, 0)) {
    const DWORD error = GetLastError();
    // Some clients (wine's among them) report a receive that ran into its
    // time-out as a broken connection; one that failed only after waiting
    // the whole time has timed out.
    const bool waitedItOut = std::chrono::steady_clock::now() - start >= settings.stallTimeout;
    // With a stall time-out of 30 s, a reset reported after 31 s reads "timed out", while one
    // reported after 2 s stays "connection reset".
    failure = FailureOf((error == ERROR_INTERNET_CONNECTION_ABORTED || error == ERROR_INTERNET_CONNECTION_RESET) &&
                                waitedItOut
                            ? ERROR_INTERNET_TIMEOUT
                            : error);
    return std::nullopt;
  }
  return sent;
}

std::optional<AddressParts> RedirectTarget(HINTERNET request, const std::string& answered) {
  DWORD status = 0;
  DWORD size = sizeof status;
  // Nothing is returned when the status cannot be read or is not a followed one, and no Location
  // is read in either case.
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
      !IsFollowedRedirectStatus(static_cast<long>(status))) {
    return std::nullopt;
  }
  // The first read gets kPathField bytes; if that is too short, the reported size plus one byte is
  // used for a second try.
  std::vector<char> location(kPathField);
  size = static_cast<DWORD>(location.size());
  if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
    location.assign(size + 1, '\0');
    if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, location.data(), &size, nullptr)) return std::nullopt;
  }
  // There is room for the answered address, the Location and kPathField more, so a Location
  // resolved against a long address still fits; size is now the Location's length.
  std::vector<char> combined(answered.size() + size + kPathField);
  DWORD combinedSize = static_cast<DWORD>(combined.size());
  // With ICU_NO_ENCODE, the combined address keeps its bytes unescaped.
  if (!InternetCombineUrlA(answered.c_str(), location.data(), combined.data(), &combinedSize, ICU_NO_ENCODE)) {
    return std::nullopt;
  }
  // combinedSize holds the length written, without the terminator.
  std::string next(combined.data(), combinedSize);
  // The fragment is cut off before the address is canonicalised and split, and a scheme that is
  // not fetched gives nothing.
  std::optional<AddressParts> parts = SplitAddress(CanonicalizeAddress(CutFragment(next)));
  if (!parts || !IsFetchedScheme(parts->scheme)) return std::nullopt;
  return parts;
}

long StatusOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  // A status that cannot be read gives 0, the same value TransferEnd uses when no response
  // arrived.
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return static_cast<long>(status);
}

std::string FailureOf(DWORD error) {
  switch (error) {
    // Each listed code has its own reason, and any code not listed is reported by its number after
    // "WinINet error ".
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return "host not found";
    case ERROR_INTERNET_CANNOT_CONNECT: return "connection refused";
    case ERROR_INTERNET_TIMEOUT: return "timed out";
    // A reset and an abort both read as "connection reset".
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_INTERNET_CONNECTION_ABORTED: return "connection reset";
    // All of these certificate errors give the single reason "certificate rejected".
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

}  // namespace tunelark
