#pragma once

// The text styles, badges and icon buttons the Queue panel and its rows
// are drawn with.

#include <string_view>

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPalette>
#include <QtCore/QString>

#include "ui/kit/KitColors.h"

class QLabel;
class QToolButton;

namespace vorlix::ui {

enum class QueueTextStyle { headline, subheadline, body, bodyMono, caption, captionMono, caption2MonoBold, badge, tiny };

// UTF-8 text for a widget.
QString queueText(std::string_view text);

QFont queueFont(QueueTextStyle style);
// Plain text in `colour`.
QLabel* queueLabel(const QString& text, QueueTextStyle style, SemanticColor colour);
// A symbol and a title in the badge style, in `colour`, taking no clicks.
QToolButton* queueBadge(std::string_view symbol, const QString& title, const QColor& colour);
// A borderless button showing only the symbol, in `colour`.
QToolButton* queueIconButton(std::string_view symbol, SemanticColor colour, int side = 16);
// The pane chip: accent text on the accent at 12 %.
QString paneChipStyle(const QPalette& palette);

}  // namespace vorlix::ui
