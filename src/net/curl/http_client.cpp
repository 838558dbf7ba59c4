// The HTTP client of the Linux build: libcurl, with one share handle for
// the process.
#include "net/http_client.h"

#include <memory>

#include "net/curl/curl_root.h"

namespace tunelark {
namespace {

void LockShare(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<HttpClientRoot*>(user)->locks.at(static_cast<std::size_t>(data)).lock();
}

void UnlockShare(CURL*, curl_lock_data data, void* user) {
  static_cast<HttpClientRoot*>(user)->locks.at(static_cast<std::size_t>(data)).unlock();
}

}  // namespace

void HttpClientRootDeleter::operator()(HttpClientRoot* root) const {
  curl_share_cleanup(root->share);
  delete root;
  curl_global_cleanup();
}

bool ProxySchemeSupported(std::string_view scheme) {
  for (std::string_view supported : {"http", "https", "socks4", "socks4a", "socks5", "socks5h"}) {
    if (scheme == supported) return true;
  }
  return false;
}

HttpClientRoot* OpenHttpClientRoot(const FetchSettings&) {
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
  auto root = std::make_unique<HttpClientRoot>();
  root->share = curl_share_init();
  // Each hop still opens a connection of its own, but with the name lookups
  // and TLS sessions shared that connection resumes its host's session, so
  // a batch makes one full handshake per host.
  if (root->share == nullptr ||
      curl_share_setopt(root->share, CURLSHOPT_LOCKFUNC, LockShare) != CURLSHE_OK ||
      curl_share_setopt(root->share, CURLSHOPT_UNLOCKFUNC, UnlockShare) != CURLSHE_OK ||
      curl_share_setopt(root->share, CURLSHOPT_USERDATA, root.get()) != CURLSHE_OK ||
      curl_share_setopt(root->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK ||
      curl_share_setopt(root->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK ||
      curl_share_setopt(root->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION) != CURLSHE_OK) {
    curl_share_cleanup(root->share);
    curl_global_cleanup();
    return nullptr;
  }
  return root.release();
}

}  // namespace tunelark
