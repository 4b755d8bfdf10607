#include "ui/app/LayoutLint.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <optional>
#include <vector>

#include "ui/kit/HorizontalScroller.h"

namespace vorlix::ui {
namespace {

// A text and the room it needs to show whole.
struct TextRoom {
  QString text;
  QSize needed;
};

std::optional<TextRoom> labelRoom(const QLabel& label) {
  if (label.text().isEmpty()) return std::nullopt;
  // A wrapped text needs its height at the width it has.
  if (label.wordWrap()) return TextRoom{label.text(), {0, label.heightForWidth(label.width())}};
  return TextRoom{label.text(), label.minimumSizeHint()};
}

// A push button draws its text and icon inside its frame and margins; its
// size hint would add the style's least width of a button.
std::optional<TextRoom> pushButtonRoom(const QPushButton& button) {
  if (button.text().isEmpty()) return std::nullopt;
  const QStyle& style = *button.style();
  int width = button.fontMetrics().horizontalAdvance(button.text());
  if (!button.icon().isNull()) width += button.iconSize().width() + 4;
  width += style.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
           2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
  return TextRoom{button.text(), {width, button.fontMetrics().height()}};
}

// Check boxes, radio buttons and tool buttons with text ask for exactly the
// room of their indicator or icon and text.
std::optional<TextRoom> hintedButtonRoom(const QAbstractButton& button) {
  if (button.text().isEmpty()) return std::nullopt;
  if (const auto* const tool = qobject_cast<const QToolButton*>(&button);
      tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) {
    return std::nullopt;
  }
  return TextRoom{button.text(), button.sizeHint()};
}

std::optional<TextRoom> textRoom(const QWidget& widget) {
  if (const auto* const label = qobject_cast<const QLabel*>(&widget)) return labelRoom(*label);
  if (const auto* const push = qobject_cast<const QPushButton*>(&widget)) return pushButtonRoom(*push);
  if (qobject_cast<const QCheckBox*>(&widget) != nullptr || qobject_cast<const QRadioButton*>(&widget) != nullptr ||
      qobject_cast<const QToolButton*>(&widget) != nullptr) {
    return hintedButtonRoom(static_cast<const QAbstractButton&>(widget));
  }
  return std::nullopt;
}

QString textOf(const QWidget& widget) {
  const std::optional<TextRoom> room = textRoom(widget);
  return room ? room->text : QString();
}

// The part of the widget's width that its ancestors show: a parent
// narrower than its child cuts the child's text as surely as a short label.
// A scrolled row is cut on purpose; within it the row's own width counts.
int shownWidth(const QWidget& widget, const QWidget& window) {
  int left = 0;
  int right = widget.width();
  for (const QWidget* ancestor = widget.parentWidget(); ancestor != nullptr && ancestor != window.parentWidget();
       ancestor = ancestor->parentWidget()) {
    const int origin = widget.mapFrom(ancestor, QPoint(0, 0)).x();
    left = std::max(left, origin);
    right = std::min(right, origin + ancestor->width());
    if (dynamic_cast<const HorizontalScroller*>(ancestor->parentWidget()) != nullptr) break;
  }
  return std::max(0, right - left);
}

Json described(const QWidget& widget, const QWidget& window) {
  const QRect at(widget.mapTo(&window, QPoint(0, 0)), widget.size());
  return {{"object", widget.objectName().toStdString()},
          {"class", widget.metaObject()->className()},
          {"text", textOf(widget).toStdString()},
          {"geometry", {at.x(), at.y(), at.width(), at.height()}}};
}

bool placedBy(const QLayout& layout, const QWidget& widget) {
  for (int index = 0; index < layout.count(); ++index) {
    QLayoutItem* const item = layout.itemAt(index);
    if (item->widget() == &widget) return true;
    if (const QLayout* const inner = item->layout(); inner != nullptr && placedBy(*inner, widget)) return true;
  }
  return false;
}

// The visible widgets the parent's layout places; overlays placed by hand
// lie over the others on purpose.
std::vector<const QWidget*> laidOutChildren(const QWidget& parent) {
  std::vector<const QWidget*> children;
  const QLayout* const layout = parent.layout();
  if (layout == nullptr) return children;
  for (const QObject* const child : parent.children()) {
    if (!child->isWidgetType()) continue;
    const auto& widget = static_cast<const QWidget&>(*child);
    if (!widget.isWindow() && widget.isVisible() && placedBy(*layout, widget)) children.push_back(&widget);
  }
  return children;
}

}  // namespace

Json layoutLint(const QWidget& window) {
  Json findings = Json::array();
  std::vector<const QWidget*> shown{&window};
  for (const QWidget* const widget : window.findChildren<const QWidget*>()) {
    if (widget->window() == &window && widget->isVisible()) shown.push_back(widget);
  }
  for (const QWidget* const widget : shown) {
    if (const std::optional<TextRoom> room = textRoom(*widget);
        room && (room->needed.width() > shownWidth(*widget, window) || room->needed.height() > widget->height())) {
      Json finding = {{"kind", "text"}};
      finding.update(described(*widget, window));
      finding["needs"] = {room->needed.width(), room->needed.height()};
      findings.push_back(std::move(finding));
    }
    const std::vector<const QWidget*> children = laidOutChildren(*widget);
    for (std::size_t first = 0; first < children.size(); ++first) {
      for (std::size_t second = first + 1; second < children.size(); ++second) {
        if (!children[first]->geometry().intersects(children[second]->geometry())) continue;
        findings.push_back(
            {{"kind", "overlap"}, {"widgets", {described(*children[first], window), described(*children[second], window)}}});
      }
    }
  }
  return findings;
}

}  // namespace vorlix::ui
