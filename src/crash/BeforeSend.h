#pragma once

// What a captured event learns from the record of the thread it was captured
// on. The signal handler writes the same members straight into its envelope;
// this is the form for an event held as a value.

#include <nlohmann/json.hpp>

namespace nimbrel::crash {

// An event as a value: objects keep their members in the order they were set.
using Value = nlohmann::ordered_json;

// With the calling thread's record present, sets the tag "thread-type" and,
// when the thread works for a surface, the context "Dimensions" (see
// Dimensions.h), making "tags" and "contexts" when they are absent or null.
// The event is never dropped: without a record, or when the event or those
// members are not objects, it comes back unchanged.
Value beforeSend(Value event) noexcept;

}  // namespace nimbrel::crash
