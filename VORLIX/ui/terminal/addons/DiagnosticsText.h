#pragma once

// The text styles of the small settings and diagnostics views: a headline,
// a body line of medium weight, the secondary callout and the monospaced
// caption, and the width and side of their row icons.

#include <string_view>

#include <QtGui/QFont>

#include "ui/kit/KitColors.h"

class QLabel;

namespace vorlix::ui {

enum class DiagnosticsText { headline, bodyMedium, callout, captionMono };

inline constexpr int diagnosticsIconWidth = 22;
inline constexpr int diagnosticsIconSide = 18;

QFont diagnosticsFont(DiagnosticsText style);
// A plain-text label in the style and colour.
QLabel* diagnosticsLabel(std::string_view text, DiagnosticsText style, SemanticColor colour);

}  // namespace vorlix::ui
