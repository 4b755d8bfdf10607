#pragma once

// Keeps bytes that did not decode: an owner whose stored value would be lost
// copies them aside before it starts from its default. The copy is
// "backups/<label>-decode-failure-<UTC time, "-" for ":">.json" under the
// data folder (mode 0600), for example
// backups/kanban-decode-failure-2024-05-01T12-34-56Z.json; a second copy
// within the same second replaces the first. The copy is reported under the
// label as kept aside; a failure is logged and reported as "backup".

#include <string_view>

#include "base/Date.h"
#include "base/Environment.h"

namespace vorlix {

void backupCorruptedBlob(std::string_view bytes, std::string_view label,
                         const Environment& environment = Environment::process(), Date now = Date::now());

}  // namespace vorlix
