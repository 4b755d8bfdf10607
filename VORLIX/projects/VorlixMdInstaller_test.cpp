/*
 * Checks that with no writer installed two calls both fail, no guide appears and the log gets a
 * single line.
 */
#include "projects/VorlixMdInstaller.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/testing/LogCapture.h"
#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

TEST(VorlixMdInstaller, TheStandInWritesNothingAndSaysSoOnce) {
  const testing::TemporaryFolder folder;
  testing::LogCapture log;
  VorlixMdInstaller& installer = VorlixMdInstaller::installed();
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(installer.install(folder.path().string(), "vorlix", true), VorlixMdInstaller::InstallResult::failed);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "VORLIX.md"));
  EXPECT_THAT(log.lines(), ::testing::ElementsAre("info (VorlixMdInstaller): agent guide not available yet"));
}

}  // namespace
}  // namespace vorlix
