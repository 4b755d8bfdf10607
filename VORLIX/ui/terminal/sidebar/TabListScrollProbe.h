#pragma once

// The zero-height marker at the top of a tab list's content. Once the list
// is shown it finds the list's scroll area, hands it to the list's holder
// and keeps the list's offset for the list's frame: the key page's scrolls
// are saved, and a page that becomes key, or is shown, scrolls its list to
// the frame's saved offset. Main thread.

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidget>
#include <memory>

namespace vorlix {
class PlatformWindow;
class TabListScrollOffsets;
}  // namespace vorlix

namespace vorlix::ui {

struct NSScrollViewHolder;

// Hidden, as the kit's classes are: its fields' Qt types are hidden in the
// precompiled header the tests share.
class [[gnu::visibility("hidden")]] TabListScrollProbe final : public QWidget {
 public:
  explicit TabListScrollProbe(std::weak_ptr<NSScrollViewHolder> holder, QWidget* parent = nullptr,
                              TabListScrollOffsets* offsets = nullptr);

  QScrollArea* scrollView() const { return scroll_view_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void resolveScrollView();
  void didScroll(int offset) const;
  void restoreOffset();
  // The page the list is in: the nearest window of the logic among its
  // ancestors.
  PlatformWindow* page() const;

  std::weak_ptr<NSScrollViewHolder> holder_;
  TabListScrollOffsets& offsets_;
  QPointer<QScrollArea> scroll_view_;
  QMetaObject::Connection scrolled_;
  bool restoring_ = false;
};

}  // namespace vorlix::ui
