// A home of the test's own for what reads the XDG folders: HOME and
// XDG_CONFIG_HOME in a scratch folder, XDG_STATE_HOME unset so that the
// state folder falls back under HOME, and user-dirs.dirs written on demand.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "loopback_server.h"
#include "scratch_folder.h"

namespace tunelark::testing {

class ScratchHomeTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(config_); }
  void WriteDirs(const std::string& text) { std::ofstream(config_ / "user-dirs.dirs") << text; }

  ScratchFolder scratch_;
  std::filesystem::path home_ = scratch_.Path() / "home";
  std::filesystem::path config_ = scratch_.Path() / "config";
  ScopedEnv homeVariable_{"HOME", home_.string()};
  ScopedEnv configVariable_{"XDG_CONFIG_HOME", config_.string()};
  ScopedEnv stateVariable_{"XDG_STATE_HOME", std::nullopt};
};

}  // namespace tunelark::testing
