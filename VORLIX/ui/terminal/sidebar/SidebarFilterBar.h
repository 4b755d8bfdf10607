#pragma once

// The filter field a sidebar puts above its list: a small line edit with a
// search icon, a clear button and the owner's placeholder, mirroring the
// owner's filter text. Every edit reaches the owner at once; Escape empties
// the text and lets go of the keyboard. While shown it answers the focus
// requests that name its sidebar, when its page is the one in front: the
// current page of the active frame. The owner's text outlives the field.

#include <string>

#include <QtWidgets/QLineEdit>

#include "base/Connection.h"
#include "base/Published.h"
#include "base/Subscriptions.h"
#include "terminal/sidebar/SidebarFilterSurface.h"

namespace vorlix::ui {

class SidebarFilterBar final : public QLineEdit {
 public:
  SidebarFilterBar(Published<std::string>& text, const QString& placeholder, SidebarFilterSurface surface,
                   QWidget* parent = nullptr);

  // Asks `surface`'s field, wherever it is, to take the keyboard.
  static void requestFocus(SidebarFilterSurface surface);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void focusRequested(const UserInfo& info);
  // Whether its page, or else its window, is the one in front.
  bool isInFrontWindow() const;

  Published<std::string>& text_;
  const SidebarFilterSurface surface_;
  Connection owner_text_;
  Subscriptions focus_requests_;
};

}  // namespace vorlix::ui
