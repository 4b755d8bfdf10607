#pragma once

// The GUI's two pasteboards: the standard clipboard, and PRIMARY as the
// selection where the platform has one (X11), else a pasteboard private to
// the process, so that the selection is always the same pasteboard. While it
// lives it is the installed pair (the one before it comes back when it goes).
// Made on the main thread once the QGuiApplication exists.

#include <memory>

#include "ui/platform/QtPasteboard.h"

namespace vorlix::ui {

class QtPasteboards final : public Pasteboards {
 public:
  QtPasteboards();
  ~QtPasteboards() override;
  QtPasteboards(const QtPasteboards&) = delete;
  QtPasteboards& operator=(const QtPasteboards&) = delete;

  Pasteboard& general() override { return general_; }
  // Made on first use and kept.
  Pasteboard& selection() override;

 private:
  QtPasteboard general_{QClipboard::Clipboard};
  std::unique_ptr<Pasteboard> selection_;
  Pasteboards* previous_;
};

}  // namespace vorlix::ui
