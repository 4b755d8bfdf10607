/*
 * Builds one button per filter segment and leaves the look of the selection to setMode, which the
 * constructor calls last and a caller can call again. A click only reports its segment's mode
 * through the callback; the highlight stays where it is until setMode runs. Buttons and segments
 * are matched by index, so TabFilterSegment::all has to give the same segments in the same order
 * for either mode.
 */
#include "ui/terminal/sidebar/TabFilterToggle.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "terminal/sidebar/TabListSectionText.h"
#include "ui/terminal/sidebar/SidebarBarButton.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {

TabFilterToggle::TabFilterToggle(Mode mode, std::function<void(Mode)> onSelect, QWidget* parent)
    : QWidget(parent), on_select_(std::move(onSelect)) {
  setObjectName(QStringLiteral("tab-filter-toggle"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* const row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (const TabFilterSegment& segment : TabFilterSegment::all(mode)) {
    auto* const button = new SidebarBarButton({.horizontal = 0, .vertical = 5}, this);
    QLabel* const title = sidebarLabel(QString::fromStdString(segment.title), {.points = 11}, SemanticColor::label);
    QFont font = title->font();
    font.setWeight(QFont::Medium);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    button->content().addWidget(title, 1);
    button->setText(title->text());
    button->setAccessibleName(title->text());
    button->setToolTip(QString::fromStdString(segment.tooltip));
    // The mode is copied into the closure because `segment` refers into a temporary list that is
    // gone after the loop.
    connect(button, &QAbstractButton::clicked, this, [this, picked = segment.mode] {
      if (on_select_) on_select_(picked);
    });
    row->addWidget(button, 1);
    segments_.push_back(button);
  }
  setMode(mode);
}

void TabFilterToggle::setMode(Mode mode) {
  // Only the `selected` flags are read here; titles and tooltips stay as the constructor set them.
  const std::vector<TabFilterSegment> faces = TabFilterSegment::all(mode);
  for (std::size_t index = 0; index < faces.size(); ++index) {
    SidebarBarButton& button = *segments_[index];
    const bool selected = faces[index].selected;
    // Not checkable: a tap on the selected segment must keep it selected.
    button.setProperty("selected", selected);
    button.setFill(selected ? SemanticColor::accent : SemanticColor::label, selected ? 0.25 : 0);
    // The title is looked up inside the button, as segments_ keeps no labels.
    auto* const title = button.findChild<QLabel*>();
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText,
                     semanticColor(selected ? SemanticColor::accent : SemanticColor::secondaryLabel, palette));
    title->setPalette(palette);
  }
}

void TabFilterToggle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath track;
  // Qt paints a parent before its children, so the track lies under the segments.
  track.addRoundedRect(QRectF(rect()), SidebarBarButton::cornerRadius, SidebarBarButton::cornerRadius);
  painter.fillPath(track, withAlpha(semanticColor(SemanticColor::label, palette()), 0.04));
}

}  // namespace vorlix::ui
