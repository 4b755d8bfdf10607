/*
 * Builds a starter configuration file out of three pieces: a head, the file's own path and a tail.
 * The pieces are handed to the file writer in that order, after the path's directory has been
 * made. The text sets nothing when it is loaded, since its lines are comments or empty. A failure
 * at either step ends in one logged warning, and the caller gets no result.
 */
#include "config/TemplateFile.h"

#include "config/ConfigFile.h"
#include "platform/MakeDirectories.h"
#include "platform/NewFile.h"
#include "platform/log/Log.h"

namespace nimbrel::config::file {

// Ends in "#   " without a line feed, so the path written next continues a comment line. The
// header's extern declarations give both constants external linkage; a const at namespace scope
// would otherwise be local to its source file.
const std::string_view template_head =
    "# This is the configuration file for Nimbrel.\n"
    "#\n"
    "# This template file has been automatically created at the following\n"
    "# path since Nimbrel couldn't find any existing config files on your system:\n"
    "#\n"
    "#   ";

// The leading line feed ends the comment line that holds the path. The sample settings must keep
// their "#": without it, "font-family = Iosevka" would become a real setting for anyone who gets
// the template.
const std::string_view template_tail =
    "\n"
    "#\n"
    "# The template does not set any default options, since Nimbrel ships\n"
    "# with sensible defaults for all options. Users should only need to set\n"
    "# options that they want to change from the default.\n"
    "#\n"
    "# Do not paste the output of `+show-config --default` into this file:\n"
    "# some default options conflict with each other when they are set\n"
    "# explicitly. Set only the options you actually need.\n"
    "#\n"
    "# `+show-config --default --docs` lists every option with its default\n"
    "# value and documentation. Every option is also explained in detail on\n"
    "# the documentation website of Nimbrel.\n"
    "#\n"
    "# The configuration can be reloaded while Nimbrel is running, from the\n"
    "# menu or with the key bound to reloading it (by default Command+Shift+comma\n"
    "# on macOS and Control+Shift+comma on other platforms). Some options apply\n"
    "# only to new windows, and some only after a full restart.\n"
    "\n"
    "# Config syntax crash course\n"
    "# ==========================\n"
    "# # The config file consists of simple key-value pairs,\n"
    "# # separated by equals signs.\n"
    "# font-family = Iosevka\n"
    "# window-padding-x = 2\n"
    "#\n"
    "# # Spacing around the equals sign does not matter.\n"
    "# # All of these are identical:\n"
    "# key=value\n"
    "# key= value\n"
    "# key =value\n"
    "# key = value\n"
    "#\n"
    "# # Any line beginning with a # is a comment. It's not possible to put\n"
    "# # a comment after a config option, since it would be interpreted as a\n"
    "# # part of the value. For example, this line has the value #123abc:\n"
    "# background = #123abc\n"
    "#\n"
    "# # Empty values are used to reset config keys to default.\n"
    "# key =\n"
    "#\n"
    "# # Some config options have unique syntaxes for their value,\n"
    "# # which is explained in the docs for that config option.\n"
    "# # Just for example:\n"
    "# resize-overlay-duration = 4s 200ms\n";

void writeTemplate(std::string_view path) noexcept {
  log(Level::info, "config", "creating template config file: path={}", path);
  const std::string_view directory = directoryOf(path);
  // With no directory part there is nothing to make, and a default Result<void> counts as success,
  // so the write still goes ahead.
  Result<void> written = directory.empty() ? Result<void>() : platform::makeDirectories(directory);
  // Skipped when the directory could not be made, so the warning below reports that first error.
  if (written) written = platform::writeNewFile(path, {template_head, path, template_tail});
  if (!written) log(Level::warning, "config", "error creating template config file err={}", written.error());
}

}  // namespace nimbrel::config::file
