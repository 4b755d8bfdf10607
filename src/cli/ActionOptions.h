/*
 * Declares one plain record per action: the fields are typed argument slots, and options() pairs
 * each slot with its command-line key. The table it returns holds pointers into the record it was
 * called on, so writing through the table changes that record, which must stay alive and in place
 * meanwhile. Defaults and limits sit in the field initialisers, so a new option needs both a field
 * and a table entry.
 */
#pragma once

// Each action's options: its record, and the keys that name its fields on the
// command line.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Utf8.h"
#include "cli/Options.h"

namespace nimbrel::cli {

// "--help" (or "-h") is an option of the help action itself, with no effect.
struct HelpOptions {
  args::Flag help;
  auto options() { return std::to_array<args::Option>({{"help", &help}}); }
};

struct ListFontsOptions {
  args::Text family;
  args::Text style;
  args::Flag bold;
  args::Flag italic;
  auto options() {
    return std::to_array<args::Option>({{"family", &family}, {"style", &style}, {"bold", &bold}, {"italic", &italic}});
  }
};

struct ListKeybindsOptions {
  // The trailing underscore only keeps clear of the C++ keyword; the key on the command line is
  // "default".
  args::Flag default_;
  args::Flag plain;
  args::Flag docs;
  auto options() { return std::to_array<args::Option>({{"default", &default_}, {"plain", &plain}, {"docs", &docs}}); }
};

// The order matters: a fallback is given as a position in this list, so 0 below means "all".
inline constexpr std::array<std::string_view, 3> theme_color_names = {"all", "dark", "light"};

struct ListThemesOptions {
  args::Flag path;
  args::Flag plain;
  args::Choice color{.names = theme_color_names, .fallback = 0};
  auto options() { return std::to_array<args::Option>({{"path", &path}, {"plain", &plain}, {"color", &color}}); }
};

struct ListColorsOptions {
  args::Flag plain;
  auto options() { return std::to_array<args::Option>({{"plain", &plain}}); }
};

struct ListActionsOptions {
  args::Flag docs;
  auto options() { return std::to_array<args::Option>({{"docs", &docs}}); }
};

struct SshCacheOptions {
  args::Flag clear;
  args::Text host;
  args::Text remove;
  args::Text add;
  // The limit is 4294967295, the largest value 32 unsigned bits hold.
  args::Number expire_days{.max = 0xffff'ffff};
  auto options() {
    return std::to_array<args::Option>(
        {{"clear", &clear}, {"host", &host}, {"remove", &remove}, {"add", &add}, {"expire-days", &expire_days}});
  }
};

struct NoOptions {
  // The empty array type is spelled out because std::to_array cannot take an empty list.
  std::array<args::Option, 0> options() { return {}; }
};

struct ShowConfigOptions {
  args::Flag default_;
  // On by default, unlike the other flags here, so the command line is needed to turn it off.
  args::Flag changes_only{.fallback = true};
  args::Flag docs;
  args::Flag no_pager;
  auto options() {
    return std::to_array<args::Option>(
        {{"default", &default_}, {"changes-only", &changes_only}, {"docs", &docs}, {"no-pager", &no_pager}});
  }
};

struct ValidateConfigOptions {
  args::Text config_file;
  auto options() { return std::to_array<args::Option>({{"config-file", &config_file}}); }
};

inline constexpr std::array<std::string_view, 4> face_style_names = {"regular", "bold", "italic", "bold_italic"};
inline constexpr std::array<std::string_view, 2> presentation_names = {"text", "emoji"};

// A code point is written back as UTF-8, which a surrogate has not.
inline bool isScalarValue(std::uint64_t value) noexcept { return !unicode::isSurrogate(char32_t(value)); }

// Its problems are collected and reported together.
struct ShowFaceOptions {
  // Both tests are needed: the limit ends at the last code point, and the predicate takes out the
  // surrogates below it. The predicate narrows its value to 32 bits, so without the limit
  // 0x100000041 would look like 0x41.
  args::Number cp{.max = 0x10ffff, .accepts = isScalarValue};
  args::Text string;
  args::Choice style{.names = face_style_names, .fallback = 0};
  // No fallback, so an option that was not given stays distinct from "text" and from "emoji".
  args::Choice presentation{.names = presentation_names, .fallback = std::nullopt};
  auto options() {
    return std::to_array<args::Option>(
        {{"cp", &cp}, {"string", &string}, {"style", &style}, {"presentation", &presentation}});
  }
};

}  // namespace nimbrel::cli
