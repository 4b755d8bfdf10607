#include "net/ProviderUsageRecorder.h"

#include <mutex>

#include "net/StreamingLog.h"

namespace vorlix {
namespace {

std::mutex& recorderMutex() {
  static std::mutex mutex;
  return mutex;
}

ProviderUsageRecorder& installed() {
  static ProviderUsageRecorder recorder = [](std::string_view, const std::map<std::string, std::string>&,
                                             std::chrono::system_clock::time_point) {
    // Shared by the whole process, so later responses and racing threads add no second line.
    static std::once_flag told;
    std::call_once(told, [] {
      StreamingHTTP::streamingLog.debug("provider usage limits need the account subsystem; not recorded");
    });
  };
  return recorder;
}

}  // namespace

void installProviderUsageRecorder(ProviderUsageRecorder recorder) {
  const std::lock_guard lock(recorderMutex());
  installed() = std::move(recorder);
}

void recordProviderUsage(std::string_view label, const std::map<std::string, std::string>& headers,
                         std::chrono::system_clock::time_point now) {
  // The copy is called after unlocking, so a recorder may install another without deadlocking; a
  // call under way can still reach the replaced one.
  ProviderUsageRecorder recorder;
  {
    const std::lock_guard lock(recorderMutex());
    recorder = installed();
  }
  // Calling an empty std::function would throw.
  if (recorder) recorder(label, headers, now);
}

}  // namespace vorlix
