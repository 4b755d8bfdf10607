/*
 * Puts a pane's scroller on screen, alone or in a split with the inspector. A control notice only
 * changes the pane model's inspectorVisible; the model's change signal then drives
 * visibilityChanged, which builds or removes the split at once and posts the focus move to the
 * main queue. split_view_ and inspector_ are set and cleared together, and relayout places
 * whichever arrangement they describe.
 */
#include "ui/terminal/splits/InspectableSurface.h"

#include <QtCore/QPointer>

#include "base/MainQueue.h"
#include "bridge/ActionNames.h"
#include "bridge/App.h"
#include "bridge/FocusHandOver.h"
#include "bridge/InspectorControl.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/surface/InspectorView.h"
#include "ui/surface/SurfaceRepresentable.h"
#include "ui/surface/SurfaceScrollView.h"
#include "ui/terminal/splits/SplitView.h"

namespace vorlix::ui {

InspectableSurface::InspectableSurface(const App& app, std::shared_ptr<SurfaceViewModel> pane,
                                       SurfaceScrollView* wrapper, QWidget* parent)
    : QWidget(parent), app_(app), pane_(std::move(pane)), wrapper_(wrapper) {
  wrapper_->setParent(this);
  notices_.observe(Notifications::didControlInspector, pane_.get(), [this](const Notification& notice) {
    // No value means the notice asks for no state, and the model is left as it is.
    if (const std::optional<bool> visible = inspectorVisibleAfter(pane_->inspectorVisible.get(), notice.userInfo)) {
      pane_->setInspectorVisible(*visible);
    }
  });
  visible_ = pane_->inspectorVisible.changed.connect([this](bool visible) { visibilityChanged(visible); });
  // A pane shown anew keeps its inspector, and the focus where it is.
  if (pane_->inspectorVisible.get()) showInspector();
}

InspectableSurface::~InspectableSurface() = default;

InspectableSurface* InspectableSurface::around(const QWidget& pane) {
  // The walk starts at the parent, so the nearest enclosing one is found and the widget passed in
  // is not considered.
  for (QWidget* widget = pane.parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
    if (auto* const inspectable = dynamic_cast<InspectableSurface*>(widget)) return inspectable;
  }
  return nullptr;
}

std::string_view InspectableSurface::inspectorState() const {
  if (inspector_ == nullptr) return "hidden";
  return dynamic_cast<InspectorView*>(inspector_) != nullptr ? "shown" : "unavailable";
}

void InspectableSurface::visibilityChanged(bool visible) {
  // inspector_ tells what is on screen, so a change that already matches it builds no second split
  // and moves no focus.
  if (visible == (inspector_ != nullptr)) return;
  if (visible) {
    showInspector();
    // Before this runs the widget may be deleted or the inspector hidden again, hence the QPointer
    // and the second check of inspector_.
    MainQueue::shared().post([self = QPointer<InspectableSurface>(this)] {
      if (self == nullptr || self->inspector_ == nullptr) return;
      if (self->pane_->focusPort) self->pane_->focusPort->resignFirstResponder();
      self->inspector_->setFocus(Qt::OtherFocusReason);
    });
  } else {
    hideInspector();
    // Holds the pane rather than this widget, so the hand-over does not depend on the widget still
    // being there.
    MainQueue::shared().post([pane = pane_] { focusSurfaceView(pane, nullptr, 0.05); });
  }
}

void InspectableSurface::showInspector() {
  inspector_ = makeInspectorView(pane_);
  SplitView::Binding binding{
      [this] { return split_; },
      [this](double split) {
        // split_ outlives the SplitView, so an inspector opened again starts at the fraction last
        // set.
        split_ = split;
        relayout();
      },
      [pane = pane_] {
        if (nimbrel_surface_t const surface = pane->surface()) nimbrel_surface_split_equalize(surface);
      },
  };
  split_view_ = new SplitView(SplitViewDirection::vertical, dividerColorOf(app_.config.get()), wrapper_, inspector_,
                              std::move(binding), standardSplitMetrics, this);
  wrapper_->show();
  split_view_->show();
  relayout();
}

// The core frees the inspector's drawing right after this, on the context
// current then: the inspector's own, while it still exists.
void InspectableSurface::hideInspector() {
  if (auto* const view = dynamic_cast<InspectorView*>(inspector_)) view->makeCurrent();
  // The scroller leaves the split before the split is deleted, because Qt deletes a widget's
  // children with it. Changing the parent also hides a widget, so it has to be shown again.
  wrapper_->setParent(this);
  wrapper_->show();
  split_view_->hide();
  split_view_->deleteLater();
  // The old split lives on until its deferred deletion; clearing both pointers now makes the
  // relayout below give the scroller the whole area.
  split_view_ = nullptr;
  inspector_ = nullptr;
  relayout();
}

// The split places the wrapper itself, and then offers it the size it gave.
void InspectableSurface::relayout() {
  if (split_view_ == nullptr) {
    SurfaceRepresentable::update(*wrapper_, {double(width()), double(height())});
    wrapper_->setGeometry(rect());
    return;
  }
  split_view_->setGeometry(rect());
  split_view_->relayout();
  // Read only after the split has placed the scroller: at 400 by 300 and a split of 0.5, the size
  // offered is about 400 by 150.
  SurfaceRepresentable::update(*wrapper_, {double(wrapper_->width()), double(wrapper_->height())});
}

void InspectableSurface::resizeEvent(QResizeEvent* /*event*/) { relayout(); }

}  // namespace vorlix::ui
