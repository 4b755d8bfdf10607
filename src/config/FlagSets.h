/*
 * Describes each flag set as a small struct of two constant lists, which the FlagSet template
 * turns into a type with parsing, formatting and defaults. The position of a name in names is its
 * bit and also its place in the written text, so reordering the list changes both. on_by_default
 * refers to flags by name, and a default-constructed set has exactly those bits. Reading a text
 * starts from them too, so a changed default alters what a partial text means.
 */
#pragma once

// The flag-set types of the configuration.

#include <array>
#include <string_view>

#include "config/FlagSet.h"

namespace nimbrel::config {

struct FontSyntheticStyleFlags {
  static constexpr std::array<std::string_view, 3> names = {"bold", "italic", "bold-italic"};
  static constexpr std::array<std::string_view, 3> on_by_default = {"bold", "italic", "bold-italic"};
};
using FontSyntheticStyle = FlagSet<FontSyntheticStyleFlags>;

struct FontShapingBreakFlags {
  static constexpr std::array<std::string_view, 1> names = {"cursor"};
  static constexpr std::array<std::string_view, 1> on_by_default = {"cursor"};
};
using FontShapingBreak = FlagSet<FontShapingBreakFlags>;

struct FreetypeLoadFlagsFlags {
  // The defaults give 0b11001. "no-hinting" clears bit 0 and leaves 0b11000, and "monochrome" adds
  // bit 2 for 0b11101.
  static constexpr std::array<std::string_view, 5> names = {"hinting", "force-autohint", "monochrome", "autohint",
                                                            "light"};
  static constexpr std::array<std::string_view, 3> on_by_default = {"hinting", "autohint", "light"};
};
using FreetypeLoadFlags = FlagSet<FreetypeLoadFlagsFlags>;

struct ScrollToBottomFlags {
  static constexpr std::array<std::string_view, 2> names = {"keystroke", "output"};
  static constexpr std::array<std::string_view, 1> on_by_default = {"keystroke"};
};
using ScrollToBottom = FlagSet<ScrollToBottomFlags>;

struct SplitPreserveZoomFlags {
  static constexpr std::array<std::string_view, 1> names = {"navigation"};
  // With no defaults the set starts at 0, so "navigation" has to be named to be on.
  static constexpr std::array<std::string_view, 0> on_by_default = {};
};
using SplitPreserveZoom = FlagSet<SplitPreserveZoomFlags>;

struct NotifyOnCommandFinishActionFlags {
  static constexpr std::array<std::string_view, 2> names = {"bell", "notify"};
  static constexpr std::array<std::string_view, 1> on_by_default = {"bell"};
};
using NotifyOnCommandFinishAction = FlagSet<NotifyOnCommandFinishActionFlags>;

struct ShellIntegrationFeaturesFlags {
  static constexpr std::array<std::string_view, 6> names = {"cursor", "sudo", "title", "ssh-env", "ssh-terminfo",
                                                            "path"};
  // Bits 0, 2 and 5: 1 + 4 + 32 = 37.
  static constexpr std::array<std::string_view, 3> on_by_default = {"cursor", "title", "path"};
};
using ShellIntegrationFeatures = FlagSet<ShellIntegrationFeaturesFlags>;

struct BellFeaturesFlags {
  static constexpr std::array<std::string_view, 5> names = {"system", "audio", "attention", "title", "border"};
  // Bits 2 and 3, so the default value is 12; adding "border" sets bit 4 and gives 28.
  static constexpr std::array<std::string_view, 2> on_by_default = {"attention", "title"};
};
using BellFeatures = FlagSet<BellFeaturesFlags>;

struct AppNotificationsFlags {
  static constexpr std::array<std::string_view, 2> names = {"clipboard-copy", "config-reload"};
  static constexpr std::array<std::string_view, 2> on_by_default = {"clipboard-copy", "config-reload"};
};
using AppNotifications = FlagSet<AppNotificationsFlags>;

}  // namespace nimbrel::config
