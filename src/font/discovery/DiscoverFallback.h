#pragma once

// The installed face to fall back to for a code point that the collection's
// faces lack: the first of fontconfig's fallback list for the base face's
// family, weight and slant (and the locale's language) that has it.

#include "base/Allocator.h"
#include "base/Error.h"
#include "config/FontDescriptor.h"
#include "font/Collection.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSet.h"

namespace nimbrel::font::discovery {

// Uses the descriptor's code point, bold and italic: the base face is the
// first of the bold_italic, bold or italic list as they ask and that list
// has one, else the first regular face. The set holds the face found, or
// nothing when no face has the code point. IndexOutOfBounds without a
// regular face; the errors of loading the base face; CodepointTooLarge
// above U+10FFFF; Utf8CannotEncodeSurrogateHalf for a surrogate;
// OutOfMemory.
[[nodiscard]] Result<platform::fonts::FontSet> discoverFallback(platform::fonts::FontCatalog& catalog,
                                                                Allocator& allocator, Collection& collection,
                                                                const Descriptor& descriptor) noexcept;

}  // namespace nimbrel::font::discovery
