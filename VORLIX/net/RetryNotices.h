#pragma once

// Where the retrying request tells the conversation about a long wait: the
// sink bound to the task whose request waits, so concurrent replies notify
// only their own conversation. With none bound the notice is dropped.

#include <functional>
#include <optional>
#include <string>

#include "base/Task.h"

namespace vorlix::StreamingHTTP {

struct RetryNoticeSink {
  std::function<void(const std::string&)> send;
};

extern const TaskLocal<std::optional<RetryNoticeSink>> noticeSink;

// Hands the text to the sink bound where this runs, if any.
void giveNotice(const std::string& text);

}  // namespace vorlix::StreamingHTTP
