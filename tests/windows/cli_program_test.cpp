// tunelark-cli.exe as a user runs it, against the fixture site on loopback:
// the Windows command line behaves as the Linux one, apart from the proxy
// schemes WinINet cannot speak.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixture_site.h"
#include "fixture_song.h"
#include "loopback_server.h"
#include "scratch_folder.h"
#include "site_rows.h"
#include "text/code_page.h"
#include "text/code_page_win32.h"

namespace tunelark {
namespace {

using testing::FixtureSite;

// The exit code and both output streams of one run. The streams are already stripped of '\r'.
struct CliResult {
  DWORD exitStatus = 0;
  std::string out;
  std::string err;
};

// What the program wrote, its line ends as on Linux: the Windows streams
// write "\r\n" for "\n", as Windows text has it.
std::string ReadAll(HANDLE file) {
  std::string bytes;
  // The child wrote through an inherited handle that shares this file pointer, which sits at the
  // end, so reading starts from the beginning again.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  // Removes every '\r', so "a\r\n" compares equal to "a\n".
  std::erase(bytes, '\r');
  return bytes;
}

HANDLE TemporaryFile() {
  char folder[MAX_PATH];
  char name[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  GetTempFileNameA(folder, "tlk", 0, name);
  // The handle must be inheritable to become the child's standard output or error. Delete-on-close
  // removes the file once the last handle closes.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::filesystem::path BuiltProgram() {
  std::string path = TUNELARK_CLI_PATH;
  // A path in Unix form gets the Z: drive. For example, "/b/t.exe" becomes "Z:\b\t.exe" after
  // `make_preferred`.
  if (path.starts_with('/')) path = "Z:" + path;
  return std::filesystem::path(path).make_preferred();
}

// Runs `program` with `arguments` (UTF-8), each quoted, standard output
// and error caught in files. The command line goes in UTF-16, as a user's
// typed Chinese reaches a program.
CliResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::wstring commandLine = L"\"" + program.wstring() + L"\"";
  for (const std::string& argument : arguments) commandLine += L" \"" + Utf8ToUtf16(argument) + L"\"";
  HANDLE out = TemporaryFile();
  HANDLE err = TemporaryFile();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  CliResult result;
  // Handle inheritance must be TRUE for the child to get the two temporary files.
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    ADD_FAILURE() << "cannot start " << program.string();
  } else {
    // Waits up to 120 s, then reads both files once the child is done.
    WaitForSingleObject(process.hProcess, 120000);
    GetExitCodeProcess(process.hProcess, &result.exitStatus);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
  }
  CloseHandle(out);
  CloseHandle(err);
  return result;
}

CliResult RunCli(const std::vector<std::string>& arguments) { return RunProgram(BuiltProgram(), arguments); }

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Searching on from `at + 1` also counts overlapping matches: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class CliProgram : public ::testing::Test {
 protected:
  FixtureSite site_;
};

TEST_F(CliProgram, SeveralAtOnceKeepTheirOrderAndTheNoticeComesOnce) {
  const std::string mixdj = FixtureSite::Row(kMixdjRow).playPage;
  const std::string ccc333 = FixtureSite::Row(kCcc333Row).playPage;
  // Slowing only the mixdj page, with `-N 8` fetching at once, makes the ccc333 answers arrive
  // first. The output must still follow the argument order.
  site_.Delay(std::chrono::milliseconds(300), mixdj);
  const CliResult result = RunCli({"--proxy", site_.ProxyUrl(), "-g", "-N", "8", mixdj, ccc333, mixdj, ccc333});
  EXPECT_EQ(result.exitStatus, 0u) << result.err;
  const std::string mixdjAudio = FixtureSite::Row(kMixdjRow).download + "\n";
  const std::string ccc333Audio = FixtureSite::Row(kCcc333Row).download + "\n";
  EXPECT_EQ(result.out, mixdjAudio + ccc333Audio + mixdjAudio + ccc333Audio);
  // The program's notice, with its "tunelark-cli: " prefix, comes once for four addresses.
  EXPECT_EQ(Count(result.err, "tunelark-cli: "), 1u) << result.err;
}

TEST_F(CliProgram, SaysWhyAFetchCameToNothing) {
  // The server is made and destroyed at once, so its port refuses connections. `--proxy ""` and
  // `--retries 0` make the single direct attempt fail.
  auto closed = std::make_unique<testing::LoopbackServer>([](testing::Connection&) {});
  const std::string address = closed->BaseUrl() + "/dj/1.htm";
  closed.reset();
  const CliResult result = RunCli({"--proxy", "", "--retries", "0", "--site", "ccc333", address});
  EXPECT_EQ(result.exitStatus, 1u);
  // Position 0: the message must open the error output.
  EXPECT_EQ(result.err.find("tunelark-cli: cannot fetch the page " + address + ": connection refused\n"), 0u) << result.err;
}

TEST_F(CliProgram, TraceNamesTheMissingMarker) {
  const std::string address = "http://www.ccc333.com/play/changed.html";
  // The page holds the opening marker but not the closing one, so the verbose trace must say which
  // marker is missing and where the search began.
  site_.Serve(address, "<title>t</title>ccc333 <script>var righturl=\"http://a/1.mp3\"</script>");
  const CliResult result = RunCli({"--proxy", site_.ProxyUrl(), "-v", address});
  EXPECT_EQ(result.exitStatus, 1u);
  EXPECT_NE(result.err.find("ccc333: cut \"var righturl=\"\" found at 32, \"\";</script>\" not found after it"),
            std::string::npos)
      << result.err;
}

TEST_F(CliProgram, Aria2InputNamesRefererAndFile) {
  const auto& row = FixtureSite::Row(kCcc333Row);
  const CliResult result = RunCli({"--proxy", site_.ProxyUrl(), "--aria2", row.playPage});
  EXPECT_EQ(result.exitStatus, 0u) << result.err;
  // aria2's input form: the address, then indented `referer=` and `out=` lines.
  EXPECT_EQ(result.out, row.download + "\n  referer=" + row.playPage + "\n  out=" + DisplayUtf8(row.title) + ".mp3\n");
}

// The title's Chinese name reaches the file system as UTF-16.
TEST_F(CliProgram, DownloadSavesTheSongUnderItsTitle) {
  const testing::ScratchFolder folder;
  const auto& row = FixtureSite::Row(kCcc333Row);
  const CliResult result = RunCli({"--proxy", site_.ProxyUrl(), "-d", "-g", "-P", folder.Path().string(), row.playPage});
  EXPECT_EQ(result.exitStatus, 0u) << result.err;
  EXPECT_EQ(result.out, row.download + "\n");
  const std::string name = DisplayUtf8(row.title) + ".mp3";
  // Building the path from a `u8string` makes the name read as UTF-8, not in the ANSI code page.
  const std::filesystem::path file = folder.Path() / std::filesystem::path(std::u8string(name.begin(), name.end()));
  EXPECT_TRUE(testing::ReadBytes(file) == testing::FixtureSong("mp3", testing::kFixtureSongBytes)) << name;
  // Only the song is left in the folder.
  EXPECT_EQ(testing::FileNames(folder.Path()).size(), 1u);
}

// A folder typed in Chinese is the folder the song goes into: Windows
// hands a program's narrow arguments over in the ANSI code page.
TEST_F(CliProgram, AFolderTypedInChineseIsTheFolderUsed) {
  const testing::ScratchFolder folder;
  const auto& row = FixtureSite::Row(kCcc333Row);
  const std::string typed = folder.Path().string() + "\\车载歌曲";
  const CliResult result = RunCli({"--proxy", site_.ProxyUrl(), "-d", "-g", "-P", typed, row.playPage});
  EXPECT_EQ(result.exitStatus, 0u) << result.err;
  const std::string name = DisplayUtf8(row.title) + ".mp3";
  // The folder is checked under its UTF-8 name, which shows the UTF-16 command line kept the
  // Chinese name intact.
  const std::filesystem::path file = folder.Path() / std::filesystem::path(u8"车载歌曲") /
                                     std::filesystem::path(std::u8string(name.begin(), name.end()));
  EXPECT_TRUE(std::filesystem::exists(file)) << name;
}

// A copy of the program without tunelark-audio.dll beside it, as a zip
// unpacked without it would be.
class CliWithoutAudioModule : public CliProgram {
 protected:
  CliWithoutAudioModule() {
    // Only the program is copied into an empty folder, so no audio DLL sits beside it.
    std::filesystem::create_directories(alone_.Path());
    std::filesystem::copy_file(BuiltProgram(), alone_.Path() / BuiltProgram().filename());
  }
  CliResult Run(const std::vector<std::string>& arguments) {
    return RunProgram(alone_.Path() / BuiltProgram().filename(), arguments);
  }
  testing::ScratchFolder alone_;
};

TEST_F(CliWithoutAudioModule, EmbedMetadataIsNotAvailable) {
  const CliResult result = Run({"-d", "--embed-metadata", FixtureSite::Row(kCcc333Row).playPage});
  // Exit status 2 marks a usage error.
  EXPECT_EQ(result.exitStatus, 2u);
  EXPECT_NE(result.err.find("--embed-metadata is not available in this build"), std::string::npos) << result.err;
}

TEST_F(CliWithoutAudioModule, FinishingIsNotAvailable) {
  const std::string page = FixtureSite::Row(kCcc333Row).playPage;
  const CliResult extract = Run({"-d", "-x", "--audio-format", "m4a", page});
  EXPECT_EQ(extract.exitStatus, 2u);
  EXPECT_NE(extract.err.find("--extract-audio is not available in this build"), std::string::npos) << extract.err;
  const CliResult replayGain = Run({"-d", "--replaygain", page});
  EXPECT_EQ(replayGain.exitStatus, 2u);
  EXPECT_NE(replayGain.err.find("--replaygain is not available in this build"), std::string::npos) << replayGain.err;
}

TEST_F(CliProgram, ASocksProxyIsAUsageErrorHere) {
  // A socks5 proxy is refused with the same status 2 before any fetch.
  const CliResult result = RunCli({"--proxy", "socks5://127.0.0.1:1080", FixtureSite::Row(kCcc333Row).playPage});
  EXPECT_EQ(result.exitStatus, 2u);
  EXPECT_NE(result.err.find("cannot use a socks5 proxy"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tunelark
