// tunelark-browser-host.exe as the browser starts it on Windows: its
// standard streams pipes. The lengths in front of the messages are binary,
// and bytes a text-mode stream would take for a line end (CR LF) or for the
// end of the input (Ctrl+Z) must come through as they are.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::string HostPath() {
  std::string path = TUNELARK_BROWSER_HOST_PATH;
  if (path.starts_with('/')) path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string Message(std::string_view body) {
  const auto length = static_cast<std::uint32_t>(body.size());
  std::string framed(sizeof length, '\0');
  std::memcpy(framed.data(), &length, sizeof length);
  return framed + std::string(body);
}

// A refused address, so that the host answers without looking for the
// program, padded to exactly `size` bytes.
std::string Refused(std::size_t size) {
  std::string body = R"({"addresses":["ftp://a.com/x"],"pad":""})";
  body.insert(body.size() - 2, size - body.size(), 'p');
  return body;
}

struct HostRun {
  int exitCode = -1;
  std::vector<json> answers;
};

HostRun RunHost(const std::string& input) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
  HostRun run;
  if (!CreatePipe(&inRead, &inWrite, &inherit, 0) || !CreatePipe(&outRead, &outWrite, &inherit, 0)) return run;
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string commandLine = "\"" + HostPath() + "\"";
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                      &startup, &process) != 0;
  CloseHandle(inRead);
  CloseHandle(outWrite);
  if (started) {
    // The answers are small and the input fits the pipe: written whole,
    // then closed as the browser closes it.
    DWORD written = 0;
    WriteFile(inWrite, input.data(), static_cast<DWORD>(input.size()), &written, nullptr);
  }
  CloseHandle(inWrite);
  std::string output;
  char chunk[4096];
  DWORD got = 0;
  while (started && ReadFile(outRead, chunk, sizeof chunk, &got, nullptr) && got > 0) output.append(chunk, got);
  CloseHandle(outRead);
  if (!started) return run;
  if (WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0) {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    run.exitCode = static_cast<int>(code);
  } else {
    TerminateProcess(process.hProcess, 99);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string_view rest = output;
  while (rest.size() >= 4) {
    std::uint32_t length = 0;
    std::memcpy(&length, rest.data(), 4);
    if (rest.size() - 4 < length) break;
    run.answers.push_back(json::parse(rest.substr(4, length), nullptr, false));
    rest.remove_prefix(4 + length);
  }
  EXPECT_TRUE(rest.empty()) << rest.size() << " bytes that are no answer";
  return run;
}

TEST(HostProgram, LengthsWithLineEndAndEndOfFileBytesComeThroughWhole) {
  // 0x0D0A: CR LF in the length; 0x1A0A: Ctrl+Z, then LF.
  const HostRun run = RunHost(Message(Refused(0x0D0A)) + Message(Refused(0x1A0A)) + Message(Refused(0x0D1A)));
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.answers.size(), 3u);
  for (const json& answer : run.answers) {
    EXPECT_EQ(answer.value("ok", true), false) << answer.dump();
    EXPECT_NE(answer.value("error", "").find("ftp://a.com/x"), std::string::npos) << answer.dump();
  }
}

TEST(HostProgram, ClosedAtOnceEndsWithNothingSaid) {
  const HostRun run = RunHost("");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.answers.empty());
}

}  // namespace
