#include "crash/BeforeSend.h"

#include <string>

#include "crash/Dimensions.h"
#include "crash/ThreadContext.h"

namespace nimbrel::crash {

namespace {

// Whether `key` is absent, null or an object: a member it may fill.
bool fillable(const Value& event, const char* key) {
  const auto member = event.find(key);
  return member == event.end() || member->is_null() || member->is_object();
}

// Makes the member `key` an empty object when it is absent or null.
void makeObject(Value& event, const char* key) {
  Value& member = event[key];
  if (member.is_null()) member = Value::object();
}

}  // namespace

Value beforeSend(Value event) noexcept {
  const ThreadContext& thread = threadContext();
  if (!thread.present || !event.is_object() || !fillable(event, "tags") || !fillable(event, "contexts")) return event;
  makeObject(event, "contexts");
  makeObject(event, "tags");
  event["tags"]["thread-type"] = std::string(threadTypeName(thread.type));
  if (thread.size == nullptr) return event;
  Value dimensions = Value::object();
  for (const Dimension& dimension : dimensionsOf(thread.size->load())) {
    dimensions[std::string(dimension.name)] = dimension.value;
  }
  event["contexts"]["Dimensions"] = std::move(dimensions);
  return event;
}

}  // namespace nimbrel::crash
