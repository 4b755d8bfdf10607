/*
 * Parses a Markdown text once, in the constructor, and stacks one view per block. Each parsed
 * block is kept as a row with its index, and blockView builds the widget for it. When the parse
 * gives no blocks to read, the raw text becomes the only view and the missing parser is logged.
 */
#include "ui/kit/MarkdownBodyView.h"

#include <QtWidgets/QVBoxLayout>
#include <atomic>

#include "base/Logger.h"
#include "ui/kit/AgentSelectableText.h"
#include "ui/kit/KitColors.h"

namespace vorlix::ui {

namespace {

constexpr Logger log{"MarkdownBodyView"};
constexpr int block_spacing = 6;

// Said once for each spell without a parser, not once per view.
void noteSourceShown() {
  // All bits set stands for no generation noted yet. The exchange stores and compares in one step,
  // so views built at the same time still log one line.
  static std::atomic<std::uint64_t> noted_generation{~std::uint64_t{0}};
  const std::uint64_t generation = AgentMarkdown::parserGeneration();
  if (noted_generation.exchange(generation) != generation) log.notice("markdown parser unavailable; showing source");
}

// Blocks of their own width stand at the leading edge; the others take the
// whole width.
bool keepsItsWidth(const AgentMarkdown::Block& block) {
  return std::holds_alternative<AgentMarkdown::Image>(block) || std::holds_alternative<AgentMarkdown::Mermaid>(block);
}

}  // namespace

MarkdownBodyView::MarkdownBodyView(std::string text, double fontSize, QWidget* parent) : QWidget(parent) {
  auto* const stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(block_spacing);
  Expected<std::vector<AgentMarkdown::Block>> blocks = AgentMarkdown::parse(text);
  if (!blocks) {
    noteSourceShown();
    shows_source_ = true;
    QTextCharFormat format;
    format.setFont(AgentSelectableText::systemFont(fontSize));
    format.setForeground(semanticColor(SemanticColor::label, palette()));
    auto* const source = new AgentSelectableText(AttributedString::plain(QString::fromStdString(text), format), true);
    stack->addWidget(source);
    // The source has a view but no row, so here rows() is empty while rowViews() holds one entry.
    row_views_.push_back(source);
  } else {
    for (std::size_t id = 0; id < blocks->size(); ++id) rows_.push_back({id, std::move((*blocks)[id])});
  }
  for (const Row& row : rows_) {
    QWidget* const view = blockView(row.block, fontSize).release();
    view->setParent(this);
    stack->addWidget(view, 0, keepsItsWidth(row.block) ? Qt::AlignLeading : Qt::Alignment());
    row_views_.push_back(view);
  }
  // Takes up spare height, so that the blocks stay together at the top.
  stack->addStretch();
}

}  // namespace vorlix::ui
