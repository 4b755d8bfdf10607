#pragma once

// Whether this application already is the desktop's default for shell
// scripts, which the Set as Default Terminal item asks before it offers
// to become it. Asking the desktop runs xdg-mime, so the item reads an
// answer kept from the last asking, made off the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The desktop entry the installers put in the applications folders.
inline constexpr std::string_view desktopEntryName = "vorlix.desktop";

struct DefaultTerminalQuery {
  // The file URL of the default application's desktop file; none when
  // there is none.
  std::function<std::optional<std::string>()> defaultApplication;
  // This application's; none when it is not installed with one.
  std::function<std::optional<std::string>()> thisApplication;

  // No default application counts as another one.
  bool isThisApplicationDefault() const;

  // The desktop's, through its MIME associations.
  static DefaultTerminalQuery desktop();
};

class MainQueue;
class SerialQueue;

class DefaultTerminalAnswer {
 public:
  DefaultTerminalAnswer(DefaultTerminalQuery query, MainQueue& queue);
  ~DefaultTerminalAnswer();
  DefaultTerminalAnswer(const DefaultTerminalAnswer&) = delete;
  DefaultTerminalAnswer& operator=(const DefaultTerminalAnswer&) = delete;

  // The last answer; none before the first arrives.
  std::optional<bool> isThisApplicationDefault() const { return *answer_; }
  // Asks again; the answer replaces the kept one on a later main-queue turn.
  void refresh();

 private:
  const DefaultTerminalQuery query_;
  MainQueue& queue_;
  // Shared with the answers on their way, which may arrive after this is gone.
  std::shared_ptr<std::optional<bool>> answer_ = std::make_shared<std::optional<bool>>();
  std::unique_ptr<SerialQueue> asker_;
};

}  // namespace vorlix
