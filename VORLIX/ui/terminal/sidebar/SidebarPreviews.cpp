#include "ui/terminal/sidebar/SidebarPreviews.h"

#include <utility>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "terminal/sidebar/SidebarRelativeAge.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/SymbolIcon.h"

namespace vorlix::ui {
namespace {

constexpr int preview_frame_width = 320;
constexpr int preview_padding = 10;
constexpr int prompt_text_lines = 6;

QLabel* previewLabel(const std::string& text, double points, bool semibold, bool monospaced, SemanticColor colour) {
  auto* const label = new QLabel(QString::fromStdString(text));
  label->setTextFormat(Qt::PlainText);
  QFont font = monospaced ? QFont(QStringLiteral("monospace")) : QFont();
  if (monospaced) font.setStyleHint(QFont::Monospace);
  font.setPointSizeF(points);
  if (semibold) font.setWeight(QFont::DemiBold);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, semanticColor(colour, palette));
  label->setPalette(palette);
  return label;
}

// The symbol and the title, side by side.
QHBoxLayout* titleRow(const char* symbol, QLabel* title) {
  auto* const row = new QHBoxLayout;
  row->setSpacing(4);
  auto* const icon = new QLabel;
  icon->setPixmap(symbolIcon(symbol).pixmap(12, 12));
  row->addWidget(icon, 0, Qt::AlignVCenter);
  row->addWidget(title, 1, Qt::AlignVCenter);
  return row;
}

QWidget* framed(QVBoxLayout* column) {
  auto* const frame = new QWidget;
  frame->setLayout(column);
  frame->setMaximumWidth(preview_frame_width);
  auto* const padded = new QWidget;
  auto* const padding = new QVBoxLayout(padded);
  padding->setContentsMargins(preview_padding, preview_padding, preview_padding, preview_padding);
  padding->addWidget(frame, 0, Qt::AlignHCenter);
  return padded;
}

}  // namespace

SessionPreviewFields SessionPreviewFields::withoutIndexEntry(std::string title, Date now) {
  return {.title = std::move(title), .messageCount = 0, .updatedAt = now, .model = "—"};
}

QWidget* promptHoverPreview(const PromptPreviewFields& prompt, std::optional<Date> recency, Date now) {
  auto* const column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QLabel* const name = previewLabel(prompt.name, 12, true, false, SemanticColor::label);
  name->setWordWrap(true);
  column->addLayout(titleRow("text.cursor", name));
  if (!prompt.trigger.empty()) {
    column->addWidget(previewLabel("trigger: " + prompt.trigger, 10, false, true, SemanticColor::tertiaryLabel));
  }
  if (!prompt.text.empty()) {
    QLabel* const text = previewLabel(prompt.text, 11, false, true, SemanticColor::label);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // The rest of a long text is cut off.
    text->setMaximumHeight(prompt_text_lines * text->fontMetrics().lineSpacing());
    column->addWidget(text);
  }
  if (recency) {
    column->addWidget(
        previewLabel("Last used " + relativeAgeText(*recency, now), 10, false, false, SemanticColor::tertiaryLabel));
  }
  return framed(column);
}

QWidget* sessionHoverPreview(const SessionPreviewFields& session, Date now) {
  auto* const column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addLayout(titleRow("bubble.left.and.bubble.right", previewLabel(session.title, 12, true, false,
                                                                          SemanticColor::label)));
  column->addWidget(previewLabel(std::to_string(session.messageCount) + " messages · " + session.model, 10, false, true,
                                 SemanticColor::tertiaryLabel));
  column->addWidget(previewLabel("Updated " + relativeAgeText(session.updatedAt, now), 10, false, false,
                                 SemanticColor::tertiaryLabel));
  return framed(column);
}

}  // namespace vorlix::ui
