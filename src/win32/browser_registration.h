// Telling this user's browsers (Chrome, Edge, Firefox) where the native
// messaging host is, as the installer does, for a program run from the zip:
// `tunelark.exe --register-browser` and `--unregister-browser`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tunelark::win32 {

enum class BrowserRegistration { Register, Unregister };

// The registration a start's first argument asks for, if it asks for one.
std::optional<BrowserRegistration> BrowserRegistrationOption(std::string_view argument);

// Writes each browser's key to name its manifest in `programFolder`, or
// removes the keys. Empty when done; otherwise what failed.
std::string Register(const std::filesystem::path& programFolder);
std::string Unregister();

// Carries out `what` for the program in `programFolder` and says how it
// went: on the error stream a console or a caller gave the program, in a
// message box when there is none. The exit code.
int RunBrowserRegistration(BrowserRegistration what, const std::filesystem::path& programFolder);

}  // namespace tunelark::win32
