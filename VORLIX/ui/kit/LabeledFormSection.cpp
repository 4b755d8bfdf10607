/*
 * Stacks a header, the caller's content and a small note. The note has one source of truth, the
 * optional error: the constructor and setError both end in showNote, which derives text and colour
 * from it anew.
 */
#include "ui/kit/LabeledFormSection.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {

LabeledFormSection::LabeledFormSection(const QString& header, const QString& help, QWidget* content, QWidget* parent)
    : QWidget(parent), help_(help), note_(new QLabel(this)) {
  auto* const layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  auto* const title = new QLabel(header, this);
  title->setObjectName(QStringLiteral("header"));
  QFont bold = title->font();
  bold.setWeight(QFont::DemiBold);
  title->setFont(bold);
  layout->addWidget(title);
  layout->addWidget(content);
  note_->setObjectName(QStringLiteral("note"));
  note_->setWordWrap(true);
  QFont small = note_->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  note_->setFont(small);
  layout->addWidget(note_);
  showNote();
}

void LabeledFormSection::setError(const std::optional<QString>& error) {
  error_ = error;
  showNote();
}

QString LabeledFormSection::note() const { return note_->text(); }

void LabeledFormSection::showNote() {
  // An error that is present but empty still replaces the help text.
  note_->setText(error_.value_or(help_));
  // The secondary colour starts from the section's palette, not the note's, whose text colour is
  // overwritten below; otherwise each call would fade it by 0.55 again.
  const QColor color = error_ ? DesignColor::warning() : semanticColor(SemanticColor::secondaryLabel, palette());
  QPalette colours = note_->palette();
  colours.setColor(QPalette::WindowText, color);
  note_->setPalette(colours);
}

}  // namespace vorlix::ui
