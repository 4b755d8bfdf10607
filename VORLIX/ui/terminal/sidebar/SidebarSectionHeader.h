#pragma once

// The clickable header of a foldable sidebar section: a chevron that turns
// down while the section is open, an optional symbol, the title in capitals
// and the count from 1. Its whole padded rectangle is the button; a click
// flips the owner's open state, which outlives the header. Assistive tools
// read it as one header, "Title section, expanded".

#include <cstdint>
#include <optional>
#include <string>

#include <QtWidgets/QAbstractButton>

#include "base/Connection.h"
#include "base/Published.h"

class QVariantAnimation;

namespace vorlix::ui {

class SidebarSectionHeader final : public QAbstractButton {
 public:
  SidebarSectionHeader(std::string title, std::optional<std::int64_t> count, Published<bool>& isExpanded,
                       std::optional<std::string> leadingSymbol = std::nullopt, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  // Degrees, 90 when open; between while it turns.
  double chevronAngle() const { return chevron_angle_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void followState(bool expanded);

  const std::string title_;
  const std::optional<std::string> count_;
  const std::optional<std::string> leading_symbol_;
  Published<bool>& is_expanded_;
  QVariantAnimation* turn_;
  double chevron_angle_ = 0;
  Connection state_;
};

}  // namespace vorlix::ui
