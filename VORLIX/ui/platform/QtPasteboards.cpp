/*
 * Installs the pair on construction and puts back the one found then, so pairs that overlap must
 * be destroyed in reverse order; the selection's kind is decided once, at its first use.
 */
#include "ui/platform/QtPasteboards.h"

#include <QtGui/QGuiApplication>

#include "platform/InMemoryPasteboard.h"

namespace vorlix::ui {

QtPasteboards::QtPasteboards() : previous_(Pasteboards::installed()) { Pasteboards::install(this); }

QtPasteboards::~QtPasteboards() { Pasteboards::install(previous_); }

Pasteboard& QtPasteboards::selection() {
  if (!selection_) {
    if (QGuiApplication::clipboard()->supportsSelection()) {
      selection_ = std::make_unique<QtPasteboard>(QClipboard::Selection);
    } else {
      selection_ = std::make_unique<InMemoryPasteboard>(std::string(selectionPasteboardName));
    }
  }
  return *selection_;
}

}  // namespace vorlix::ui
