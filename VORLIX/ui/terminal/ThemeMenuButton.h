#pragma once

// The window's theme menu: a 20 × 20 button showing a sun or a moon for the
// current theme's look, whose menu picks a light, dark or imported theme or
// goes back to the configuration's own. The symbol is drawn in the primary
// text colour in the main window and the secondary one elsewhere; a window
// is the main one while it is active.

#include <QtWidgets/QToolButton>
#include <string_view>

#include "base/Connection.h"

class QMenu;

namespace vorlix {
class DesktopAppearance;
class ThemeMenuModel;
}  // namespace vorlix

namespace vorlix::ui {

class ThemeMenuButton final : public QToolButton {
 public:
  ThemeMenuButton(ThemeMenuModel& model, DesktopAppearance& appearance, QWidget* parent = nullptr);

  void setMainWindow(bool main);
  bool isInMainWindow() const { return main_window_; }
  // The colour the symbol is drawn in now.
  QColor symbolColor() const;
  std::string_view symbol() const;
  // The menu as it is about to show.
  QMenu& themeMenu();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void rebuildMenu();
  void updateSymbol();

  ThemeMenuModel& model_;
  bool main_window_ = true;
  Connection current_changed_;
  Connection appearance_changed_;
};

}  // namespace vorlix::ui
