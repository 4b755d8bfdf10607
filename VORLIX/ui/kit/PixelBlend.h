#pragma once

// The blend modes composed by our own per-pixel code with the formulas of
// the PDF blend modes: hue, saturation, colour and luminosity, which mix the
// colour components and QPainter lacks, and colour dodge, soft light and
// exclusion, which QPainter's integer arithmetic gets wrong by more than a
// step (colour dodge of black under white by far).

#include <QtGui/QImage>

#include "ui/kit/ImageOperations.h"

namespace vorlix::ui {

// Composes `source` over `backdrop` with `mode`, one of the seven above
// (any other leaves `backdrop` as it is); both premultiplied ARGB32 images
// of one size.
void blendPixels(QImage& backdrop, const QImage& source, BlendMode mode);

}  // namespace vorlix::ui
