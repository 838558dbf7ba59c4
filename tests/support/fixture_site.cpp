#include "fixture_site.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "fixture_song.h"
#include "slow_song.h"
#include "text/code_page.h"

namespace tunelark::testing {
namespace {

const std::filesystem::path kSitesDir = TUNELARK_FIXTURE_SITES_DIR;

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// A site's fixture.txt: "name: value" lines, "#" lines are notes. Titles are
// written in UTF-8 and turned into the bytes the page holds by their
// title-encoding.
FixtureRow ReadFixtureRow(std::string_view key) {
  const std::filesystem::path path = kSitesDir / key / "fixture.txt";
  const std::optional<std::string> text = ReadFile(path);
  if (!text) throw std::runtime_error("no fixture file " + path.string());
  FixtureRow row;
  bool gbkTitle = false;
  std::istringstream lines(*text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) throw std::runtime_error("bad line in " + path.string() + ": " + line);
    const std::string name = line.substr(0, colon);
    std::string value = line.substr(colon + 2);
    if (name == "page") {
      row.playPage = value;
    } else if (name == "title") {
      row.title = value;
    } else if (name == "title-encoding") {
      gbkTitle = value == "gbk";
    } else if (name == "download") {
      row.download = value;
    } else if (name == "request") {
      row.requests.push_back(value);
    } else if (name == "page-value") {
      row.pageValue = value;
    } else if (name == "pauses") {
      row.pauses = std::stoi(value);
    } else if (name == "resolves") {
      row.resolves = value != "no";
    } else {
      throw std::runtime_error("unknown field in " + path.string() + ": " + name);
    }
  }
  row.utf8Title = !gbkTitle;
  if (gbkTitle) row.title = Utf8ToGbk(row.title);
  return row;
}

const std::vector<FixtureRow>& Rows() {
  static const std::vector<FixtureRow> rows = [] {
    std::vector<FixtureRow> read;
    for (const SiteRow& site : SiteTable) read.push_back(ReadFixtureRow(site.key));
    return read;
  }();
  return rows;
}

// Each host's folder: tests/fixtures/sites/<key>/<host>.
const std::map<std::string, std::filesystem::path, std::less<>>& HostFolders() {
  static const auto folders = [] {
    std::map<std::string, std::filesystem::path, std::less<>> found;
    for (const auto& site : std::filesystem::directory_iterator(kSitesDir)) {
      if (!site.is_directory()) continue;
      for (const auto& host : std::filesystem::directory_iterator(site.path())) {
        if (host.is_directory()) found.emplace(host.path().filename().string(), host.path());
      }
    }
    return found;
  }();
  return folders;
}

constexpr std::string_view kNotFoundBody = "<html><body><h1>404 Not Found</h1></body></html>";

// The address a request asked for. Through a proxy that is the target
// itself; a request sent straight to the fixture names its host in Host.
std::string AddressOf(const ReceivedRequest& request) {
  std::string host = request.Host();
  if (host.size() > 3 && host.compare(host.size() - 3, 3, ":80") == 0) {
    host.resize(host.size() - 3);
  }
  return "http://" + host + request.Path();
}

// The fixture file for an address: the host names its folder, the path the
// file below it, and a path that ends in "/" the file "index" there. Nothing
// for an unknown host or a path that would climb out of the folder.
std::optional<std::filesystem::path> FileOf(std::string_view address) {
  constexpr std::string_view kScheme = "http://";
  if (address.substr(0, kScheme.size()) != kScheme) {
    return std::nullopt;
  }
  const std::string_view rest = address.substr(kScheme.size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) {
    return std::nullopt;
  }
  std::string path(rest.substr(slash + 1));
  if (path.find("..") != std::string::npos || path.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  const auto folder = HostFolders().find(rest.substr(0, slash));
  if (folder == HostFolders().end()) {
    return std::nullopt;
  }
  if (path.empty() || path.back() == '/') {
    path += "index";
  }
  return folder->second / path;
}

// The song behind a row's audio address, of the kind its extension names.
std::optional<std::string> SongOf(std::string_view address) {
  for (const FixtureRow& row : Rows()) {
    if (!row.download.empty() && row.download == address) {
      return FixtureSong(address.substr(address.rfind('.') + 1), kFixtureSongBytes);
    }
  }
  return std::nullopt;
}

}  // namespace

const FixtureRow& FixtureSite::Row(int row) { return Rows().at(static_cast<std::size_t>(row)); }

std::optional<std::string> FixtureSite::File(std::string_view address) {
  const std::optional<std::filesystem::path> file = FileOf(address);
  return file ? ReadFile(*file) : std::nullopt;
}

FixtureSite::FixtureSite()
    : server_(std::make_unique<LoopbackServer>([this](Connection& c) { Answer(c); })) {}

std::string FixtureSite::ProxyUrl() const { return server_->BaseUrl(); }

void FixtureSite::Serve(std::string address, std::string body) {
  const std::lock_guard lock(mutex_);
  removed_.erase(address);
  served_[std::move(address)] = std::move(body);
}

void FixtureSite::CutShort(std::string address, std::size_t bytes, std::optional<int> times) {
  const std::lock_guard lock(mutex_);
  cuts_[std::move(address)] = Cut{bytes, times};
}

void FixtureSite::Trickle(std::string address) {
  const std::lock_guard lock(mutex_);
  trickled_.insert(std::move(address));
}

void FixtureSite::Remove(std::string address) {
  const std::lock_guard lock(mutex_);
  served_.erase(address);
  removed_.insert(std::move(address));
}

void FixtureSite::Delay(std::chrono::milliseconds delay, std::optional<std::string> address) {
  const std::lock_guard lock(mutex_);
  if (address) {
    delays_[std::move(*address)] = delay;
  } else {
    everyDelay_ = delay;
  }
}

std::vector<ReceivedRequest> FixtureSite::Requests() const {
  std::vector<ReceivedRequest> all = server_->Requests();
  const std::lock_guard lock(mutex_);
  const auto skipped = static_cast<std::ptrdiff_t>(std::min(requestsBefore_, all.size()));
  return {std::make_move_iterator(all.begin() + skipped), std::make_move_iterator(all.end())};
}

std::vector<std::string> FixtureSite::RequestedAddresses() const {
  std::vector<std::string> addresses;
  for (const ReceivedRequest& request : Requests()) {
    addresses.push_back(AddressOf(request));
  }
  return addresses;
}

void FixtureSite::ClearRequests() {
  const std::size_t seen = server_->RequestCount();
  const std::lock_guard lock(mutex_);
  requestsBefore_ = seen;
}

void FixtureSite::Answer(Connection& connection) {
  const std::string address = AddressOf(connection.Request());
  std::optional<std::string> body;
  std::chrono::milliseconds delay{0};
  std::optional<std::size_t> cut;
  bool trickled = false;
  {
    const std::lock_guard lock(mutex_);
    const auto delayed = delays_.find(address);
    delay = delayed != delays_.end() ? delayed->second : everyDelay_;
    if (const auto found = cuts_.find(address); found != cuts_.end() && found->second.times.value_or(1) > 0) {
      cut = found->second.bytes;
      if (found->second.times) --*found->second.times;
    }
    trickled = trickled_.contains(address);
  }
  if (delay.count() > 0 && !connection.SleepFor(delay)) return;
  {
    const std::lock_guard lock(mutex_);
    if (removed_.contains(address)) {
      SendResponse(connection, 404, kNotFoundBody);
      return;
    }
    if (const auto served = served_.find(address); served != served_.end()) {
      body = served->second;
    }
  }
  if (!body) body = File(address);
  if (!body) body = SongOf(address);
  if (body && cut) {
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body->size()) + "\r\n\r\n";
    if (connection.Write(head)) connection.Write(std::string_view(*body).substr(0, std::min(*cut, body->size())));
  } else if (body && trickled) {
    SendSongSlowly(connection, *body);
  } else if (body) {
    SendResponse(connection, 200, *body);
  } else {
    SendResponse(connection, 404, kNotFoundBody);
  }
}

ScopedFixtureProxy::ScopedFixtureProxy(const FixtureSite& site) {
  for (const char* name : {"HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY"}) {
    variables_.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
  }
  variables_.push_back(std::make_unique<ScopedEnv>("http_proxy", site.ProxyUrl()));
}

}  // namespace tunelark::testing
