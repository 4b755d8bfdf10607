#pragma once

// The panels a terminal window's right sidebar can show. A tab's raw value
// is what the user defaults and notifications carry; the header shows five
// tabs in its strip and the others in its More menu.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlix {

class RightSidebarTab {
 public:
  enum Case : std::uint8_t {
    agent,
    prompts,
    jobs,
    queue,
    connections,
    files,
    plugins,
    browser,
    notes,
    chat,
    kanban,
    review,
    workflows,
    localLlm,
    activity,
    help,
    devices,
    docker,
    accessKeys,
  };

  // Implicit, so that a case reads as a tab.
  constexpr RightSidebarTab(Case value) : case_(value) {}

  // Exact and case-sensitive: a case name or a padded raw value names none.
  static std::optional<RightSidebarTab> fromRaw(std::string_view raw);
  static std::span<const RightSidebarTab> allCases();
  static std::span<const RightSidebarTab> stripTabs();
  static std::span<const RightSidebarTab> moreMenuTabs();

  constexpr Case value() const { return case_; }
  std::string_view rawValue() const;
  std::string_view caseName() const;
  std::string title() const;
  // The tooltip and accessibility text.
  std::string helpText() const;
  std::string_view symbolName() const;
  bool isInMoreMenu() const;
  // Its place within its list, from 1.
  int position() const;

  friend constexpr bool operator==(RightSidebarTab, RightSidebarTab) = default;

 private:
  Case case_;
};

}  // namespace vorlix
