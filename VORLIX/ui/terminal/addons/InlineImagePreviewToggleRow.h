#pragma once

// The inline-image preview switch as a row: the picture icon (lit while
// on), the title, what the setting does now, and a small switch that sets
// the preference. The row follows the preference however it changes.

#include <string_view>

#include <QtWidgets/QWidget>

#include "base/Connection.h"

class QCheckBox;
class QLabel;

namespace vorlix {
class InlineImagePreviewPreference;
}

namespace vorlix::ui {

class InlineImagePreviewToggleRow final : public QWidget {
 public:
  static constexpr std::string_view title = "Inline image preview";
  static constexpr std::string_view enabledText =
      "Enabled. Kitty graphics render in-line; imgcat/Sixel still show a fallback hint.";
  static constexpr std::string_view disabledText = "Disabled. Image escape sequences fall back to inert text.";
  static constexpr std::string_view enabledSymbol = "photo.on.rectangle";
  static constexpr std::string_view disabledSymbol = "photo.on.rectangle.angled";

  explicit InlineImagePreviewToggleRow(InlineImagePreviewPreference& pref, QWidget* parent = nullptr);

  QCheckBox& toggle() const { return *toggle_; }
  const QLabel& status() const { return *status_; }
  // The symbol the icon shows.
  std::string_view symbol() const { return symbol_; }

 private:
  void showEnabled(bool enabled);

  QLabel* icon_ = nullptr;
  QLabel* status_ = nullptr;
  QCheckBox* toggle_ = nullptr;
  std::string_view symbol_;
  Connection observing_;
};

}  // namespace vorlix::ui
