/*
 * Checks the lookup against the standard library's own resolution of the same link, and its
 * refusal when the buffer is too small.
 */
#include "termio/ExecutablePath.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace nimbrel::termio {
namespace {

TEST(ExecutablePath, IsTheRunningTestResolved) {
  std::array<char, 1025> buffer;
  EXPECT_EQ(executablePath(buffer), std::filesystem::canonical("/proc/self/exe").string());
}

TEST(ExecutablePath, TooLongForTheBuffer) {
  std::array<char, 4> buffer;
  EXPECT_EQ(executablePath(buffer), fail(Error::NameTooLong));
}

}  // namespace
}  // namespace nimbrel::termio
