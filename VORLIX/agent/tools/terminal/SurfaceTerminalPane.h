#pragma once

// A terminal window's pane (its surface view) as the agent's tools see it.
// The view is held weakly: a pane closed while a tool still holds it takes
// no input and reads nothing. Main thread.

#include <memory>

#include "agent/core/TerminalPane.h"
#include "agent/tools/terminal/TerminalScreenVT.h"

namespace vorlix {

class SurfaceViewModel;

class SurfaceTerminalPane final : public TerminalPane, public TerminalScreenVTSource {
 public:
  explicit SurfaceTerminalPane(const std::shared_ptr<SurfaceViewModel>& surface);
  // None for no surface view.
  static std::shared_ptr<TerminalPane> of(const std::shared_ptr<SurfaceViewModel>& surface);

  UUID id() const override { return id_; }
  std::optional<std::string> pwd() const override;
  std::string title() const override;
  bool isReadOnly() const override;
  bool acceptsInput() const override;
  std::optional<std::string> visibleContents() const override;
  std::optional<std::string> screenContents() const override;
  // Hands the text to the core as a paste.
  void typeText(const std::string& text) override;
  // Enter is the press and release of the Enter key, with no text.
  void send(const std::string& text, bool pressEnter) override;
  void didDetach() override {}

  std::optional<TerminalScreenVT> readScreenVT(bool includeScrollback) override;

 private:
  UUID id_;
  std::weak_ptr<SurfaceViewModel> surface_;
};

}  // namespace vorlix
