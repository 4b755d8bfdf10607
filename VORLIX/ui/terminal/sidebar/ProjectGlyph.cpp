/*
 * Paints a project's square by trying the faces in turn: cached image, default project's symbol,
 * then outlined initial. A paint asks the cache for the image, and the cache's generation signal
 * brings another paint once that may have changed.
 */
#include "ui/terminal/sidebar/ProjectGlyph.h"

#include <cmath>

#include <QtGui/QPainter>

#include "ui/kit/KitColors.h"
#include "ui/terminal/sidebar/ProjectFace.h"

namespace vorlix::ui {

ProjectGlyph::ProjectGlyph(TerminalProject project, double size, ProjectIconCache& cache, QWidget* parent)
    : QWidget(parent), project_(std::move(project)), size_(size), cache_(cache) {
  // The widget takes whole pixels, while the fonts scale from the unrounded size.
  const int side = int(std::lround(size));
  setFixedSize(side, side);
  redraw_ = cache_.generation.changed.connect([this](const std::uint64_t&) { update(); });
}

void ProjectGlyph::setProject(TerminalProject project) {
  project_ = std::move(project);
  update();
}

TileFace ProjectGlyph::face() const {
  return ProjectRailTile{.project = project_, .hasImage = cache_.icon(project_.iconPath).has_value()}.face();
}

QFont ProjectGlyph::initialFont() const { return ui::initialFont(0.55 * size_); }

void ProjectGlyph::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF frame(rect());
  if (const std::optional<QImage> image = cache_.icon(project_.iconPath)) {
    paintImageFace(painter, frame, *image);
    return;
  }
  const std::optional<QColor> own = projectColor(project_);
  const QColor ink = own.value_or(semanticColor(SemanticColor::secondaryLabel, palette()));
  // When the symbol cannot be drawn, the default project falls through to its initial.
  if (project_.isDefault && paintSymbolFace(painter, frame, symbolPoints(), ink)) return;
  QColor outline = own.value_or(semanticColor(SemanticColor::label, palette()));
  outline.setAlphaF(0.25F);
  painter.setPen(QPen(outline, 1));
  // Half a pixel of inset keeps the one-wide line inside: on a 20-pixel square it runs at 0.5 and
  // 19.5.
  painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), faceCornerRadius, faceCornerRadius);
  paintInitialFace(painter, frame, project_, initialFont(), ink);
}

}  // namespace vorlix::ui
