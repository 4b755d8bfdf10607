/*
 * Builds the two preview widgets from plain fields. Each constructor fills a column of labels from
 * top to bottom and hands it to one shared step that caps its width and adds the padding. Ages are
 * worked out once against the `now` passed in, so a preview left open keeps the wording it was
 * built with.
 */
#include "ui/terminal/sidebar/SidebarPreviews.h"

#include <utility>

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "terminal/sidebar/SidebarRelativeAge.h"
#include "ui/kit/SymbolIcon.h"
#include "ui/terminal/sidebar/SidebarText.h"

namespace vorlix::ui {
namespace {

// Limits the column inside the padding, so a whole preview can be 320 + 2 * 10 = 340 wide.
constexpr int preview_frame_width = 320;
constexpr int preview_padding = 10;
constexpr int prompt_text_lines = 6;

QLabel* previewLabel(const std::string& text, SidebarTextStyle style, SemanticColor colour) {
  return sidebarLabel(QString::fromStdString(text), style, colour);
}

// The symbol and the title, side by side.
QHBoxLayout* titleRow(const char* symbol, QLabel* title) {
  auto* const row = new QHBoxLayout;
  row->setSpacing(4);
  auto* const icon = new QLabel;
  icon->setPixmap(symbolIcon(symbol).pixmap(12, 12));
  row->addWidget(icon, 0, Qt::AlignVCenter);
  // The stretch of 1 gives the title all the width the icon leaves.
  row->addWidget(title, 1, Qt::AlignVCenter);
  return row;
}

// `column` in a frame at most 320 wide, padded in `preview`.
void frameColumn(QWidget& preview, QVBoxLayout* column) {
  // The column gets a widget of its own because a maximum width can be set on a widget but not on
  // a layout. Setting the layout also makes the frame the parent of the labels already in the
  // column.
  auto* const frame = new QWidget;
  frame->setLayout(column);
  frame->setMaximumWidth(preview_frame_width);
  auto* const padding = new QVBoxLayout(&preview);
  padding->setContentsMargins(preview_padding, preview_padding, preview_padding, preview_padding);
  padding->addWidget(frame, 0, Qt::AlignHCenter);
}

}  // namespace

// The dash fills the model's place, and an `updatedAt` equal to `now` makes the age zero, which
// reads as "Updated moments ago".
SessionPreviewFields SessionPreviewFields::withoutIndexEntry(std::string title, Date now) {
  return {.title = std::move(title), .messageCount = 0, .updatedAt = now, .model = "—"};
}

PromptHoverPreview::PromptHoverPreview(const PromptPreviewFields& prompt, std::optional<Date> recency, Date now) {
  auto* const column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QLabel* const name = previewLabel(prompt.name, {.points = 12, .semibold = true}, SemanticColor::label);
  name->setWordWrap(true);
  column->addLayout(titleRow("text.cursor", name));
  if (!prompt.trigger.empty()) {
    column->addWidget(
        previewLabel("trigger: " + prompt.trigger, {.points = 10, .monospaced = true}, SemanticColor::tertiaryLabel));
  }
  if (!prompt.text.empty()) {
    QLabel* const text = previewLabel(prompt.text, {.points = 11, .monospaced = true}, SemanticColor::label);
    text->setWordWrap(true);
    // Top alignment makes the height limit cut from the end: with a line spacing of 14 the label
    // stops at 6 * 14 = 84, showing the first lines, where centred text would lose some at both
    // ends.
    text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // The rest of a long text is cut off.
    text->setMaximumHeight(prompt_text_lines * text->fontMetrics().lineSpacing());
    column->addWidget(text);
  }
  if (recency) {
    column->addWidget(
        previewLabel("Last used " + relativeAgeText(*recency, now), {.points = 10}, SemanticColor::tertiaryLabel));
  }
  frameColumn(*this, column);
}

// No line is left out here, unlike in the prompt's preview: a count of 0 still reads "0 messages".
SessionHoverPreview::SessionHoverPreview(const SessionPreviewFields& session, Date now) {
  auto* const column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addLayout(titleRow("bubble.left.and.bubble.right",
                             previewLabel(session.title, {.points = 12, .semibold = true}, SemanticColor::label)));
  column->addWidget(previewLabel(std::to_string(session.messageCount) + " messages · " + session.model,
                                 {.points = 10, .monospaced = true}, SemanticColor::tertiaryLabel));
  column->addWidget(
      previewLabel("Updated " + relativeAgeText(session.updatedAt, now), {.points = 10}, SemanticColor::tertiaryLabel));
  frameColumn(*this, column);
}

}  // namespace vorlix::ui
