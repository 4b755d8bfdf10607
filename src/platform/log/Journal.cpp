/*
 * Files log messages in the systemd journal, mapping each type to a syslog priority and attaching
 * the subsystem and category as fields of their own. Sending is skipped when the journal's socket
 * was not found on the first call.
 */
#include "platform/log/Journal.h"

#include <errno.h>  // program_invocation_short_name
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include <systemd/sd-journal.h>

namespace nimbrel::platform {

namespace {

constexpr const char* subsystem = "com.tobrennik.nimbrel";

// Asked once: without a journal every send would fail the same way.
bool journalPresent() noexcept {
  // The answer is kept for the life of the process, so a journal that starts later goes unnoticed.
  static const bool present = ::access("/run/systemd/journal/socket", F_OK) == 0;
  return present;
}

// The precision of a "%.*s" argument.
int printfLength(std::string_view text) noexcept {
  // A precision is an int, so longer text is cut at INT_MAX instead of wrapping to a negative
  // value.
  return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
}

}  // namespace

int journalPriority(LogType type) noexcept {
  switch (type) {
    case LogType::fault:
      return LOG_CRIT;
    case LogType::error:
      return LOG_ERR;
    case LogType::info:
      return LOG_INFO;
  }
  // Reached only by a value outside the enumerators.
  return LOG_INFO;
}

void sendToJournal(LogType type, std::string_view category, std::string_view text) noexcept {
  if (!journalPresent()) return;
  // The views need not end in NUL, hence the explicit lengths; the closing nullptr ends the
  // argument list.
  sd_journal_send("MESSAGE=%.*s", printfLength(text), text.data(),
                  "PRIORITY=%d", journalPriority(type),
                  "SYSLOG_IDENTIFIER=%s", program_invocation_short_name,
                  "NIMBREL_SUBSYSTEM=%s", subsystem,
                  "NIMBREL_CATEGORY=%.*s", printfLength(category), category.data(),
                  nullptr);
}

}  // namespace nimbrel::platform
