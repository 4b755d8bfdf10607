/*
 * Builds an app's fonts from the bottom up, so that a failed step returns its error and the unique
 * pointers free the earlier parts.
 */
#include "surface/AppFonts.h"

#include <new>

namespace nimbrel::surface {

Result<std::unique_ptr<AppFonts>> AppFonts::create(Allocator& allocator) noexcept {
  std::unique_ptr<platform::fonts::FontSystem> system = TRY(platform::fonts::FontSystem::create());
  std::unique_ptr<platform::fonts::FontCatalog> catalog = TRY(platform::fonts::FontCatalog::create(*system));
  // Bound before catalog is moved from; the object itself stays where it is.
  platform::fonts::FontCatalog& faces = *catalog;
  std::unique_ptr<AppFonts> fonts(new (std::nothrow)
                                      AppFonts{std::move(system), std::move(catalog), font::SharedGridSet(allocator, faces)});
  if (!fonts) return fail(Error::OutOfMemory);
  return fonts;
}

}  // namespace nimbrel::surface
