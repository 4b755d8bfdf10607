#pragma once

// The fields of an OSC command as a recorded event's metadata, which the
// inspector shows beside the event and its text filter searches:
//
//   change_window_title   data = the title
//   hyperlink_start       id = (unset), uri = http://example.com
//   color_operation       op = osc_4, requests = (its type's name), terminator = bel
//
// Texts are copied as they are, numbers in decimal, enumeration values by
// name, flags as true or false, and a field without a value as "(unset)".
// Lists are not expanded: the key holds the name of their type.

#include "base/Error.h"
#include "inspector/VtEvent.h"
#include "terminal/osc/Command.h"

namespace nimbrel::inspector {

// Sets the command's fields on the event, in its arena. OutOfMemory.
[[nodiscard]] Result<void> addOscMetadata(VtEvent& event, const terminal::osc::Command& command) noexcept;

}  // namespace nimbrel::inspector
