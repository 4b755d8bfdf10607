#pragma once

// The fonts an app owns: the font system, the catalog of the faces it finds,
// and the grids its surfaces share over them.

#include <memory>

#include "base/Allocator.h"
#include "base/Error.h"
#include "font/SharedGridSet.h"
#include "platform/fonts/FontCatalog.h"
#include "platform/fonts/FontSystem.h"

namespace nimbrel::surface {

struct AppFonts {
  // An empty grid set on `allocator` over the process's fonts. The errors of
  // starting the font system and its catalog; OutOfMemory.
  [[nodiscard]] static Result<std::unique_ptr<AppFonts>> create(Allocator& allocator) noexcept;

  // In this order, so that the grids go before what they were made from.
  std::unique_ptr<platform::fonts::FontSystem> system;
  std::unique_ptr<platform::fonts::FontCatalog> catalog;
  font::SharedGridSet grids;
};

}  // namespace nimbrel::surface
