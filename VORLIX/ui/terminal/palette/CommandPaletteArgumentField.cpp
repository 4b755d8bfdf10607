/*
 * Builds a header row over a frameless line edit once, then fills them through showArgument(),
 * which may be called again for each new state. Repeated calls are cheap and leave typing
 * undisturbed, because the text and the icon are written only when they differ.
 */
#include "ui/terminal/palette/CommandPaletteArgumentField.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

// Changes copies of the widget's own font and palette, so their other settings survive. The line
// edit passes no colour: WindowText colours labels, while an edit draws its text with another
// palette role.
void styleArgumentText(QWidget& widget, int pixels, QFont::Weight weight, std::optional<SemanticColor> colour) {
  QFont font = widget.font();
  font.setPixelSize(pixels);
  font.setWeight(weight);
  widget.setFont(font);
  if (!colour) return;
  QPalette palette = widget.palette();
  palette.setColor(QPalette::WindowText, semanticColor(*colour, palette));
  widget.setPalette(palette);
}

}  // namespace

CommandPaletteArgumentField::CommandPaletteArgumentField(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(6);
  auto* header = new QHBoxLayout();
  header->setSpacing(6);
  icon_ = new QLabel(this);
  icon_->setFixedSize(iconSide, iconSide);
  title_ = new QLabel(this);
  styleArgumentText(*title_, 13, QFont::Medium, SemanticColor::secondaryLabel);
  auto* cancel = new QLabel(QStringLiteral("esc to cancel"), this);
  styleArgumentText(*cancel, 10, QFont::Normal, SemanticColor::tertiaryLabel);
  header->addWidget(icon_);
  header->addWidget(title_);
  // The stretch takes the spare width and keeps the cancel hint at the right edge.
  header->addStretch();
  header->addWidget(cancel);
  field_ = new QLineEdit(this);
  field_->setFrame(false);
  field_->setTextMargins(6, 8, 6, 8);
  styleArgumentText(*field_, 18, QFont::Light, std::nullopt);
  layout->addLayout(header);
  layout->addWidget(field_);
}

void CommandPaletteArgumentField::showArgument(const std::string& title, const std::string& icon,
                                               const std::string& placeholder, const std::string& value) {
  title_->setText(QString::fromStdString(title));
  field_->setPlaceholderText(QString::fromStdString(placeholder));
  // QLineEdit::setText() moves the cursor to the end and drops the undo history, so a value equal
  // to what is already typed must not be written back.
  if (const QString text = QString::fromStdString(value); field_->text() != text) field_->setText(text);
  if (icon == iconSymbol_) return;
  iconSymbol_ = icon;
  // Drawn for the screen's pixel ratio, so the icon stays sharp on a dense display.
  icon_->setPixmap(
      tintedSymbol(icon, semanticColor(SemanticColor::secondaryLabel, palette()), iconSide, devicePixelRatioF()));
}

}  // namespace vorlix::ui
