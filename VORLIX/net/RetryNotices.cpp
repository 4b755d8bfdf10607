/*
 * Looks up the sink of the running task and hands it the notice.
 */
#include "net/RetryNotices.h"

namespace vorlix::StreamingHTTP {

const TaskLocal<std::optional<RetryNoticeSink>> noticeSink{std::nullopt};

void giveNotice(const std::string& text) {
  const std::optional<RetryNoticeSink> sink = noticeSink.get();
  // A bound sink can still hold an empty function, which would throw if called.
  if (sink && sink->send) sink->send(text);
}

}  // namespace vorlix::StreamingHTTP
