/*
 * Carries the window's two native fullscreen signals outward: each runs an overridable hook, which
 * posts a notice and then tells the delegate.
 */
#include "base/FullscreenStyle.h"

#include <utility>

#include "base/NotificationCenter.h"

namespace vorlix {

// window_ must stay declared before the two connections, whose initialisers reach the signals
// through it.
FullscreenBase::FullscreenBase(std::shared_ptr<FullscreenWindow> window)
    : window_(std::move(window)),
      entered_(window_->nativeFullscreenEntered.connect([this] { didEnterFullscreen(); })),
      left_(window_->nativeFullscreenLeft.connect([this] { didExitFullscreen(); })) {}

void FullscreenBase::didEnterFullscreen() { announce(fullscreenDidEnterNotice); }

void FullscreenBase::didExitFullscreen() { announce(fullscreenDidExitNotice); }

void FullscreenBase::announce(std::string_view notice) {
  // Sent as a FullscreenStyle pointer, the type by which observers know the style, so that both
  // sides compare the same address.
  NotificationCenter::shared().post(notice, static_cast<const FullscreenStyle*>(this));
  if (const std::shared_ptr<FullscreenDelegate> delegate = delegate_.lock()) delegate->fullscreenDidChange();
}

}  // namespace vorlix
