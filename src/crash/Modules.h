#pragma once

// The modules loaded in the process, as a crash report lists them so that its
// addresses can be symbolised later, offline, by build id.

#include "crash/FixedText.h"

namespace nimbrel::crash {

// Appends a JSON array of {"type":"elf","code_file","image_addr",
// "image_size","code_id"} objects, one per loaded module; modules that do not
// fit whole are left out.
void appendModules(FixedText& text) noexcept;

}  // namespace nimbrel::crash
