// Loading a module from beside the program: a function of a module that is
// there, and nothing (not a crash) for what is missing.
#include <gtest/gtest.h>

#include "platform/module_loader.h"

namespace tunelark {
namespace {

// Built beside this test by its CMake; the DLL of the same stem on Windows.
constexpr char kTestModule[] = "tunelark-test-module.so";

TEST(ModuleLoaderTest, AFunctionOfTheModuleBesideTheProgramIsFoundAndRuns) {
  EXPECT_TRUE(ModuleInstalled(kTestModule));
  using Answer = int (*)();
  const auto answer = reinterpret_cast<Answer>(LoadModuleFunction(kTestModule, "TunelarkTestAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
}

TEST(ModuleLoaderTest, AMissingModuleOrFunctionGivesNothing) {
  EXPECT_FALSE(ModuleInstalled("tunelark-no-such-module.so"));
  EXPECT_EQ(LoadModuleFunction("tunelark-no-such-module.so", "TunelarkTestAnswer"), nullptr);
  EXPECT_EQ(LoadModuleFunction(kTestModule, "NoSuchFunction"), nullptr);
}

}  // namespace
}  // namespace tunelark
