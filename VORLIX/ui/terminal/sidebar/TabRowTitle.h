#pragma once

// A tab row's title: the pin glyph of a pinned tab, then one line cut at
// the tail. With a manifest it observes only that manifest and shows its
// trimmed title when it has one, else the tab's; the suffix of branch and
// environment follows either.

#include <memory>
#include <string>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/manifest/SurfaceManifest.h"

class QLabel;

namespace vorlix::ui {

class TabRowTitle final : public QWidget {
 public:
  static constexpr int spacing = 4;

  TabRowTitle(std::shared_ptr<SurfaceManifest> manifest, std::string fallback, std::string suffix, bool isPinned,
              QWidget* parent = nullptr);

  // The whole title, before any cut.
  const QString& text() const { return text_; }
  bool showsPin() const { return pin_ != nullptr; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setText(QString text);
  QRect textRect() const;

  std::shared_ptr<SurfaceManifest> manifest_;
  std::string fallback_;
  std::string suffix_;
  QLabel* pin_ = nullptr;
  QString text_;
  Connection snapshot_;
};

}  // namespace vorlix::ui
