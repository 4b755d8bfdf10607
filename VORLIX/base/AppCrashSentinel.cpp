/*
 * Keeps one process-wide pointer to the installed sentinel, which is not owned here, and lets
 * shared() fall back to a built-in object whenever it is null.
 */
#include "base/AppCrashSentinel.h"

namespace vorlix {
namespace {

AppCrashSentinel*& installedSentinel() {
  static AppCrashSentinel* sentinel = nullptr;
  return sentinel;
}

}  // namespace

AppCrashSentinel& AppCrashSentinel::shared() {
  static AppCrashSentinel stand_in;
  AppCrashSentinel* const installed = installedSentinel();
  return installed != nullptr ? *installed : stand_in;
}

void AppCrashSentinel::install(AppCrashSentinel* sentinel) { installedSentinel() = sentinel; }

}  // namespace vorlix
