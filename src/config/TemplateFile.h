#pragma once

// The commented configuration file written when the user has none, so that
// there is a file to open and a short guide to its syntax.

#include <string_view>

namespace nimbrel::config::file {

// The template is these two parts with the file's own path between them.
extern const std::string_view template_head;
extern const std::string_view template_tail;

// Writes the template at `path`, making its directory first. Logged either
// way; a failure is not the caller's to handle, since the configuration
// loads without the file.
void writeTemplate(std::string_view path) noexcept;

}  // namespace nimbrel::config::file
