#include "ui/terminal/sidebar/AgentActivityBadge.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include "base/LocalizedText.h"
#include "ui/kit/KitColors.h"
#include "ui/kit/PulsingDotView.h"
#include "ui/terminal/sidebar/SidebarSymbol.h"

namespace vorlix::ui {
namespace {

constexpr int workingDotSize = 7;

struct AgentGlyph {
  AgentActivityState state;
  const char* symbol;
  int points;
  QColor (*color)();
};

constexpr AgentGlyph agentGlyphs[] = {
    {AgentActivityState::waitingInput, "hand.raised.fill", 9, DesignColor::warning},
    {AgentActivityState::error, "exclamationmark.circle.fill", 10, DesignColor::danger},
};

const AgentGlyph* agentGlyph(AgentActivityState state) {
  for (const AgentGlyph& glyph : agentGlyphs) {
    if (glyph.state == state) return &glyph;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> AgentActivityBadge::spokenLabel(AgentActivityState state) {
  switch (state) {
    case AgentActivityState::idle: return std::nullopt;
    case AgentActivityState::working: return localizedText("Agent working", "Agent working");
    case AgentActivityState::waitingInput: return localizedText("Agent waiting for input", "Agent waiting for input");
    case AgentActivityState::error: return localizedText("Agent error", "Agent error");
  }
  return std::nullopt;
}

AgentActivityBadge::AgentActivityBadge(AgentActivityState state, std::optional<std::string> reason, QWidget* parent)
    : QWidget(parent), state_(state), reason_(std::move(reason)) {
  setObjectName(QStringLiteral("agent-activity-badge"));
  setFixedSize(side, side);
  auto* const layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setAlignment(Qt::AlignCenter);
  if (const auto label = spokenLabel(state_)) setAccessibleName(QString::fromStdString(*label));
  if (state_ == AgentActivityState::working) {
    layout->addWidget(new PulsingDot(DesignColor::success(), workingDotSize, this));
  } else if (const AgentGlyph* glyph = agentGlyph(state_)) {
    layout->addWidget(sidebarSymbolLabel(glyph->symbol, glyph->points, glyph->color(), this));
  }
}

std::optional<std::string> AgentActivityBadge::symbol() const {
  if (const AgentGlyph* glyph = agentGlyph(state_)) return glyph->symbol;
  return std::nullopt;
}

}  // namespace vorlix::ui
