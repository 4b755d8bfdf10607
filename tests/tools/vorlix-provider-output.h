#pragma once

// What the command groups of vorlix-provider share: one compact JSON value
// a line, the one form of an error, a header given as an option, and the
// settings of one run.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "agent/providers/AgentFailure.h"
#include "base/Defaults.h"
#include "base/HttpHeaderFields.h"
#include "base/testing/ManualMainQueue.h"

// Prints `value` compact on one line and flushes; 0.
int answer(const nlohmann::json& value);

// {"kind": "http"|"decoding"|"other"|"canceled"|"transport", "status": N (http),
// "code": N (transport), "message": TEXT}
nlohmann::json errorForm(const vorlix::StreamFailure& failure);
nlohmann::json errorForm(const vorlix::AgentFailure& failure);

// "Name: value", the spaces after the colon dropped; none without a name.
std::optional<vorlix::HttpHeaderFields::Field> headerField(std::string_view line);

// The settings of this run, in a folder of its own removed at the end, with
// the service address ("vorlix.remote.baseURL") when one is given.
class RunSettings {
 public:
  explicit RunSettings(const std::optional<std::string>& serviceBase);
  ~RunSettings();
  RunSettings(const RunSettings&) = delete;
  RunSettings& operator=(const RunSettings&) = delete;

  vorlix::testing::ManualMainQueue queue;
  vorlix::Defaults& defaults() { return *defaults_; }

 private:
  std::filesystem::path folder_;
  std::optional<vorlix::Defaults> defaults_;
};
