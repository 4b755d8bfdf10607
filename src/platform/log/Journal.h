#pragma once

// The system log of the core: on Linux the systemd journal. Each entry carries
// the subsystem "com.tobrennik.nimbrel" and a category, as the unified log of
// macOS does, so `journalctl NIMBREL_CATEGORY=os` finds one scope's messages.

#include <cstdint>
#include <string_view>

namespace nimbrel::platform {

// The unified log's message types, with their macOS values.
enum class LogType : std::uint8_t {
  info = 0x01,
  error = 0x10,
  fault = 0x11,
};

// The syslog priority a type is filed under (LOG_CRIT, LOG_ERR, LOG_INFO).
int journalPriority(LogType type) noexcept;

// Sends one entry. Does nothing where the machine has no journal; a failed
// send is ignored, since logging never fails its caller.
void sendToJournal(LogType type, std::string_view category, std::string_view text) noexcept;

}  // namespace nimbrel::platform
