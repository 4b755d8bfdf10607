#pragma once

// A second launch beside a running instance hands its activation over on
// the instance socket, "instance" + the instance suffix + ".sock" in the data
// folder: one JSON line each way,
//
//   {"activate":{"xdgActivationToken":T,"desktopStartupId":S},
//    "workingDirectory":W,"open":[...],"action":null|"new-window"|"new-tab"}
//   {"ok":true} or {"ok":false,"error":TEXT}
//
// so that the running instance, which alone may raise its windows, does.

#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"
#include "base/LaunchRecord.h"

namespace vorlix {

struct HandoverRequest {
  std::optional<std::string> xdgActivationToken = {};
  std::optional<std::string> desktopStartupId = {};
  std::string workingDirectory = {};
  std::vector<std::string> open = {};
  std::optional<LaunchAction> action = {};

  bool operator==(const HandoverRequest&) const = default;
};

struct HandoverReply {
  bool ok = true;
  std::string error = {};

  bool operator==(const HandoverReply&) const = default;
};

// This launch's request: its record and the desktop's activation tokens.
HandoverRequest handoverRequestFor(const LaunchRecord& launch, const Environment& environment);

// Each encoding is one line, its line feed included. Text that is not UTF-8
// is sent with its bad bytes replaced.
std::string encodeHandoverRequest(const HandoverRequest& request);
std::string encodeHandoverReply(const HandoverReply& reply);
// A line, with or without its line feed; the error says what is wrong.
std::expected<HandoverRequest, std::string> decodeHandoverRequest(std::string_view line);
std::expected<HandoverReply, std::string> decodeHandoverReply(std::string_view line);

std::filesystem::path instanceHandoverSocketURL(const Environment& environment);

struct HandoverOutcome {
  enum class Kind { handedOver, noListener, failed };
  Kind kind;
  // Why it failed, for the user.
  std::string reason = {};
};

// Connects with a 2-second time-out and sends the request only when the
// listener is process `runningInstance`, then waits as long for the reply.
// No listener at all is not a failure: there is nobody to hand over to.
HandoverOutcome handOver(const std::filesystem::path& socket, pid_t runningInstance, const HandoverRequest& request);

}  // namespace vorlix
