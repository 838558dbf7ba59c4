// The window program as the one running program: later starts hand their
// addresses to its list and end with 0, a start after it was killed takes
// over; and --register-browser's keys, read back as a browser reads them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "fixture_site.h"
#include "resolver/site_table.h"
#include "running_window.h"
#include "scratch_folder.h"
#include "site_rows.h"
#include "window_program.h"

namespace tunelark::win32 {
namespace {

using nlohmann::json;

// ASCII text, as the addresses and the site keys are.
std::wstring Wide(std::string_view text) { return std::wstring(text.begin(), text.end()); }

// A start of the program beside the running one, given `arguments`, its
// error stream a pipe; ended by the test when it does not end by itself.
class LaterStart {
 public:
  explicit LaterStart(std::initializer_list<std::string> arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE write = nullptr;
    if (!CreatePipe(&errors_, &write, &inherit, 0)) return;
    SetHandleInformation(errors_, HANDLE_FLAG_INHERIT, 0);
    started_ = StartWindowProgram(process_, arguments, write);
    CloseHandle(write);
  }
  ~LaterStart() {
    if (started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      if (HWND window = FindProcessWindow(process_.dwProcessId, kMainWindowClass)) PostMessageW(window, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(process_.hProcess, 10000) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 1);
    }
    if (errors_ != nullptr) CloseHandle(errors_);
    if (!started_) return;
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  LaterStart(const LaterStart&) = delete;
  LaterStart& operator=(const LaterStart&) = delete;

  // Its exit code once it has ended; -1 when it runs on past the patience.
  int ExitCode(DWORD patienceMs = 20000) const {
    if (!started_ || WaitForSingleObject(process_.hProcess, patienceMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }
  // What it said on its error stream so far.
  std::string Errors() const {
    std::string said;
    DWORD waiting = 0;
    while (PeekNamedPipe(errors_, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
      std::string chunk(waiting, '\0');
      DWORD got = 0;
      if (!ReadFile(errors_, chunk.data(), waiting, &got, nullptr) || got == 0) break;
      said.append(chunk, 0, got);
    }
    return said;
  }
  DWORD ProcessId() const { return process_.dwProcessId; }

 private:
  HANDLE errors_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

int RowsOf(HWND listWindow) {
  return static_cast<int>(SendMessageW(GetDlgItem(listWindow, kListViewId), LVM_GETITEMCOUNT, 0, 0));
}

class HandOverWindow : public ::testing::Test {
 protected:
  HandOverWindow() { testing::ClearProxyEnvironment(); }
};

TEST_F(HandOverWindow, ALaterStartHandsItsAddressesToTheListAndEnds) {
  testing::FixtureSite site;
  testing::ScopedFixtureProxy proxy(site);
  RunningWindow program;
  ASSERT_NE(program.Window(), nullptr);
  const std::string page = testing::FixtureSite::Row(k92ccRow).playPage;

  const LaterStart second({page, page + "#again", "ftp://www.example.org/a.mp3"});
  EXPECT_EQ(second.ExitCode(), 0) << second.Errors();
  ASSERT_NE(program.ListWindow(), nullptr);  // the list shows
  ASSERT_TRUE(WaitFor([&] { return program.Rows() == 1; })) << program.Rows();
  EXPECT_EQ(program.Cell(0, ListColumn::Site), Wide(SiteTable[k92ccRow].key));
  // The repeat is skipped as a paste skips it; the ftp address never left.
  EXPECT_EQ(program.ListLine(kNoticeLineId), L"已跳过 1 个重复的地址");

  // With no address, the main window comes back from wherever it was.
  ShowWindow(program.Window(), SW_HIDE);
  const LaterStart bare({});
  EXPECT_EQ(bare.ExitCode(), 0) << bare.Errors();
  EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(program.Window()) != 0; }));
  EXPECT_TRUE(program.Running());
  EXPECT_EQ(program.Rows(), 1);
}

TEST_F(HandOverWindow, AStartAfterTheRunningOneWasKilledTakesOver) {
  testing::FixtureSite site;
  testing::ScopedFixtureProxy proxy(site);
  RunningWindow first;
  ASSERT_NE(first.Window(), nullptr);
  first.Kill();  // its pipe goes with it; nothing is left to block the next start

  const std::string page = testing::FixtureSite::Row(k92ccRow).playPage;
  const LaterStart third({page});
  EXPECT_EQ(third.ExitCode(2000), -1) << "ended: " << third.Errors();
  HWND list = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    list = FindProcessWindow(third.ProcessId(), kListWindowClass);
    return list != nullptr && IsWindowVisible(list) && RowsOf(list) == 1;
  }));
  // The start after it hands over to the third.
  const LaterStart fourth({page + "?fourth"});
  EXPECT_EQ(fourth.ExitCode(), 0) << fourth.Errors();
  EXPECT_TRUE(WaitFor([&] { return RowsOf(list) == 2; })) << RowsOf(list);
}

// Where Chrome, Edge and Firefox look for a host on Windows, and the
// manifest of which family each key must name.
struct BrowserKey {
  std::wstring key;
  bool chromium;
};

std::vector<BrowserKey> BrowserKeys() {
  const std::wstring host = Wide(TUNELARK_BROWSER_HOST_NAME);
  return {{L"Software\\Google\\Chrome\\NativeMessagingHosts\\" + host, true},
          {L"Software\\Microsoft\\Edge\\NativeMessagingHosts\\" + host, true},
          {L"Software\\Mozilla\\NativeMessagingHosts\\" + host, false}};
}

// The key's default value, as a browser reads it; nothing when the key is missing.
std::optional<std::wstring> DefaultValue(const std::wstring& key) {
  wchar_t value[1024];
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

TEST(BrowserRegistration, EachBrowsersKeyNamesAManifestThatLetsInOnlyTheExtension) {
  const LaterStart registering({"--register-browser"});
  ASSERT_EQ(registering.ExitCode(), 0) << registering.Errors();
  for (const BrowserKey& browser : BrowserKeys()) {
    SCOPED_TRACE(::testing::PrintToString(browser.key));
    const std::optional<std::wstring> manifest = DefaultValue(browser.key);
    ASSERT_TRUE(manifest);
    std::ifstream in{std::filesystem::path(*manifest)};
    ASSERT_TRUE(in) << ::testing::PrintToString(*manifest);
    const json read = json::parse(in);
    EXPECT_EQ(read.at("name"), TUNELARK_BROWSER_HOST_NAME);
    EXPECT_EQ(read.at("type"), "stdio");
    // Beside the manifest, where the zip and the installer put both.
    EXPECT_EQ(read.at("path"), "tunelark-browser-host.exe");
    if (browser.chromium) {
      EXPECT_EQ(read.at("allowed_origins"), json::array({"chrome-extension://" TUNELARK_CHROMIUM_EXTENSION_ID "/"}));
    } else {
      EXPECT_EQ(read.at("allowed_extensions"), json::array({TUNELARK_FIREFOX_EXTENSION_ID}));
    }
  }

  const LaterStart unregistering({"--unregister-browser"});
  ASSERT_EQ(unregistering.ExitCode(), 0) << unregistering.Errors();
  for (const BrowserKey& browser : BrowserKeys()) EXPECT_FALSE(DefaultValue(browser.key)) << browser.key.size();
  // Gone already, it is no failure.
  const LaterStart again({"--unregister-browser"});
  EXPECT_EQ(again.ExitCode(), 0) << again.Errors();
}

// A program copied away from its manifests would send the browsers to
// files that are not there: it refuses, and writes no key.
TEST(BrowserRegistration, AProgramWithoutItsManifestsWritesNoKey) {
  ASSERT_EQ(LaterStart({"--unregister-browser"}).ExitCode(), 0);
  testing::ScratchFolder alone;
  std::filesystem::create_directories(alone.Path());
  std::filesystem::path program = TUNELARK_WINDOW_PATH;
  if (program.string().starts_with('/')) program = "Z:" + program.string();
  const std::filesystem::path copy = alone.Path() / "tunelark.exe";
  std::filesystem::copy_file(program, copy);
  PROCESS_INFORMATION process{};
  std::wstring commandLine = L"\"" + copy.wstring() + L"\" --register-browser";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                             &process));
  DWORD code = STILL_ACTIVE;
  if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(code, 1u);
  for (const BrowserKey& browser : BrowserKeys()) EXPECT_FALSE(DefaultValue(browser.key));
}

}  // namespace
}  // namespace tunelark::win32
