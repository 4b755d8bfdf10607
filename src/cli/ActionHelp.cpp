// Each action's user documentation, printed for "+action --help".

#include <array>

#include "cli/Action.h"

namespace nimbrel::cli {

namespace {

// Both spellings are handled by detect: "+version" goes through the name table, while "--version"
// returns the action as soon as it is seen. Adjacent literals are joined with nothing between
// them, so each line carries its own "\n"; leaving one out would run two lines together. The last
// one is the single closing newline that actionHelp promises.
constexpr std::string_view version_help =
    "The `version` command is used to display information about Nimbrel. Recognized as\n"
    "either `+version` or `--version`.\n";

// detect turns "-h" or "--help" into the help action only when no action word is present. Both
// "--help +list-themes" and "+list-themes --help" give list_themes, and run then prints that
// action's text if the action asks for help. A literal holding just "\n" makes the blank line
// between paragraphs.
constexpr std::string_view help_help =
    "The `help` command shows general help about Nimbrel. Recognized as either\n"
    "`-h, `--help`, or like other actions `+help`.\n"
    "\n"
    "You can also specify `--help` or `-h` along with any action such as\n"
    "`+list-themes` to see help for a specific action.\n";

// The constant is found by its name: the table at the end pastes "_help" onto the enumerator
// list_fonts, not onto the typed name "list-fonts", so renaming the enumerator means renaming this
// too. Wrapped flag lines start with four spaces to align with the text after the bullet. Three
// flags carry the same remark about prioritizing, so a change to that rule touches three items.
constexpr std::string_view list_fonts_help =
    "The `list-fonts` command is used to list all the available fonts for\n"
    "Nimbrel. This uses the exact same font discovery mechanism Nimbrel uses to\n"
    "find fonts to use.\n"
    "\n"
    "When executed with no arguments, this will list all available fonts,\n"
    "sorted by family name, then font name. If a family name is given with\n"
    "`--family`, the sorting will be disabled and the results instead will be\n"
    "shown in the same priority order Nimbrel would use to pick a font.\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--bold`: Filter results to specific bold styles. It is not guaranteed\n"
    "    that only those styles are returned. They are only prioritized.\n"
    "\n"
    "  * `--italic`: Filter results to specific italic styles. It is not guaranteed\n"
    "    that only those styles are returned. They are only prioritized.\n"
    "\n"
    "  * `--style`: Filter results based on the style string advertised by a font.\n"
    "    It is not guaranteed that only those styles are returned. They are only\n"
    "    prioritized.\n"
    "\n"
    "  * `--family`: Filter results to a specific font family. The family handling\n"
    "    is identical to the `font-family` set of Nimbrel configuration values, so\n"
    "    this can be used to debug why your desired font may not be loading.\n";

// The `--plain` item is word for word the one in list_colors_help, so a change to what both
// commands do without a tty belongs in both texts.
constexpr std::string_view list_keybinds_help =
    "The `list-keybinds` command is used to list all the available keybinds for\n"
    "Nimbrel.\n"
    "\n"
    "When executed without any arguments this will list the current keybinds loaded\n"
    "by the config file. If no config file is found or there aren't any changes to\n"
    "the keybinds it will print out the default ones configured for Nimbrel.\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--default`: will print out all the default keybinds\n"
    "\n"
    "  * `--docs`: currently does nothing, intended to print out documentation\n"
    "    about the action associated with the keybinds\n"
    "\n"
    "  * `--plain`: will disable formatting and make the output more\n"
    "    friendly for Unix tooling. This is default when not printing to a tty.\n";

// The preview needs a TTY and no `--plain`; either condition failing gives the plain list. The
// directories are described in order, the user's first and the resources one second. Nothing ties
// these paragraphs to the lookup at compile time, so a change to the paths or to the environment
// variable has to be carried over by hand.
constexpr std::string_view list_themes_help =
    "The `list-themes` command is used to preview or list all the available\n"
    "themes for Nimbrel.\n"
    "\n"
    "If this command is run from a TTY, a TUI preview of the themes will be\n"
    "shown. While in the preview, `F1` will bring up a help screen and `ESC` will\n"
    "exit the preview. Other keys are listed on the help screen.\n"
    "\n"
    "If this command is not run from a TTY, or `--plain` is given, a plain list\n"
    "of theme names is printed.\n"
    "\n"
    "Two different directories will be searched for themes.\n"
    "\n"
    "The first directory is the `themes` subdirectory of your Nimbrel\n"
    "configuration directory: `$XDG_CONFIG_HOME/nimbrel/themes` or\n"
    "`~/.config/nimbrel/themes`.\n"
    "\n"
    "The second directory is the `themes` subdirectory of the Nimbrel resources\n"
    "directory, in the installed share folder. The resources directory can be\n"
    "pointed to with the `NIMBREL_RESOURCES_DIR` environment variable.\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--path`: Show the full path to the theme.\n"
    "\n"
    "  * `--plain`: Force a plain listing of themes.\n"
    "\n"
    "  * `--color`: Specify the color scheme of the themes to include in the list.\n"
    "    This can be `dark`, `light`, or `all`. The default is `all`.\n";

// Same layout as list_fonts_help: a summary, "Flags:" between blank lines, then a bulleted item.
constexpr std::string_view list_colors_help =
    "The `list-colors` command is used to list all the named RGB colors in\n"
    "Nimbrel.\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--plain`: will disable formatting and make the output more\n"
    "    friendly for Unix tooling. This is default when not printing to a tty.\n";

// "Action" has two meanings here. This command lists what a key can be bound to, while the
// enumerators of Action are the command-line ones, for which the text sends the reader to `+help`.
constexpr std::string_view list_actions_help =
    "The `list-actions` command is used to list all the available keybind\n"
    "actions for Nimbrel. These are distinct from the CLI Actions which can\n"
    "be listed via `+help`\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--docs`: will print out the documentation for each action.\n";

// The text promises no winner when several of the four exclusive flags are given, so the order in
// which they are tested is not something users can rely on. In the examples the "#" remarks share
// one column, set by the longest command, the `--add` with a user name; a longer example would
// mean padding the other lines again.
constexpr std::string_view ssh_cache_help =
    "Manage the SSH terminfo cache for automatic remote host setup.\n"
    "\n"
    "When SSH integration is enabled with `shell-integration-features = ssh-terminfo`,\n"
    "Nimbrel automatically installs its terminfo on remote hosts. This command\n"
    "manages the cache of successful installations to avoid redundant uploads.\n"
    "\n"
    "The cache stores hostnames (or user@hostname combinations) along with timestamps.\n"
    "Entries older than the expiration period are automatically removed during cache\n"
    "operations. By default, entries never expire.\n"
    "\n"
    "Only one of `--clear`, `--add`, `--remove`, or `--host` can be specified.\n"
    "If several are given, one of them runs, and which one is not guaranteed.\n"
    "\n"
    "Examples:\n"
    "  nimbrel +ssh-cache                          # List all cached hosts\n"
    "  nimbrel +ssh-cache --host=example.com       # Check if host is cached\n"
    "  nimbrel +ssh-cache --add=example.com        # Manually add host to cache\n"
    "  nimbrel +ssh-cache --add=user@example.com   # Add user@host combination\n"
    "  nimbrel +ssh-cache --remove=example.com     # Remove host from cache\n"
    "  nimbrel +ssh-cache --clear                  # Clear entire cache\n"
    "  nimbrel +ssh-cache --expire-days=30         # Set custom expiration period\n";

// The second path is also the fallback. If the first file is empty and the second does not exist,
// the second path is the one opened. The order of the editor variables matters as well: with both
// set, `$VISUAL` is used.
constexpr std::string_view edit_config_help =
    "The `edit-config` command opens the Nimbrel configuration file in the\n"
    "editor specified by the `$VISUAL` or `$EDITOR` environment variables.\n"
    "\n"
    "IMPORTANT: This command will not reload the configuration after editing.\n"
    "You will need to manually reload the configuration using the application\n"
    "menu, configured keybind, or by restarting Nimbrel.\n"
    "\n"
    "The file opened is the default user configuration file: either\n"
    "`$XDG_CONFIG_HOME/nimbrel/config.nimbrel` or\n"
    "`$XDG_DATA_HOME/com.tobrennik.nimbrel/config.nimbrel`, whichever exists and\n"
    "is non-empty; the latter when neither is.\n"
    "\n"
    "`$VISUAL` is preferred over `$EDITOR`. If neither is set, an error is\n"
    "printed.\n";

// No output is a normal result for an unchanged configuration, and the text has to say so, or
// silence would look like a failure. The suggested command pairs `--docs` with `--default` because
// without the latter only options that differ from the defaults are shown.
constexpr std::string_view show_config_help =
    "The `show-config` command shows the current configuration in a valid Nimbrel\n"
    "configuration file format.\n"
    "\n"
    "When executed without any arguments this will output the current\n"
    "configuration that is different from the default configuration. If you're\n"
    "using the default configuration this will output nothing.\n"
    "\n"
    "If you are a new user and want to see all available options with\n"
    "documentation, run `nimbrel +show-config --default --docs`.\n"
    "\n"
    "The output is not in any specific order, but the order should be consistent\n"
    "between runs. The output is not guaranteed to exactly match the input\n"
    "file but it will have the same values. Comments and formatting of your\n"
    "files are not preserved.\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--default`: Show the default configuration instead of loading\n"
    "    the user configuration.\n"
    "\n"
    "  * `--changes-only`: Only show the options that have been changed\n"
    "    from the default. This has no effect if `--default` is specified.\n"
    "\n"
    "  * `--docs`: Print the documentation above each option as a comment,\n"
    "    This is very noisy but is very useful to learn about available\n"
    "    options, especially paired with `--default`.\n"
    "\n"
    "  * `--no-pager`: Disable automatic paging of output.\n";

// The four examples are two lookups in two forms: by bare name, then by a flag that states the
// kind. `font-size` stands for a configuration option and `copy_to_clipboard` for a keybind
// action, so renaming either one affects two example lines.
constexpr std::string_view explain_config_help =
    "The `explain-config` command prints the documentation for a single\n"
    "Nimbrel configuration option or keybind action.\n"
    "\n"
    "Examples:\n"
    "  nimbrel +explain-config font-size\n"
    "  nimbrel +explain-config copy_to_clipboard\n"
    "  nimbrel +explain-config --option=font-size\n"
    "  nimbrel +explain-config --keybind=copy_to_clipboard\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--option`: The name of the configuration option to explain.\n"
    "\n"
    "  * `--keybind`: The name of the keybind action to explain.\n"
    "\n"
    "  * `--no-pager`: Disable automatic paging of output.\n";

// Describes two cases: without arguments the default location is loaded, and `--config-file` names
// a file elsewhere.
constexpr std::string_view validate_config_help =
    "The `validate-config` command is used to validate a Nimbrel config file.\n"
    "\n"
    "When executed without any arguments, this will load the config from the default\n"
    "location.\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--config-file`: can be passed to validate a specific target config file in\n"
    "    a non-default location\n";

// The four `--cp` examples are the same number, 65, in different bases: 0x41 is 4 * 16 + 1, 0o101
// is 64 + 1, and 0b1000001 is 64 + 1 as well. Changing one means changing all four.
constexpr std::string_view show_face_help =
    "The `show-face` command shows what font face Nimbrel will use to render a\n"
    "specific codepoint. Note that this command does not take into consideration\n"
    "grapheme clustering or any other Unicode features that might modify the\n"
    "presentation of a codepoint, so this may show a different font face than\n"
    "Nimbrel uses to render a codepoint in a terminal session.\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--cp`: Find the face for a single codepoint. The codepoint may be specified\n"
    "    in decimal (`--cp=65`), hexadecimal (`--cp=0x41`), octal (`--cp=0o101`), or\n"
    "    binary (`--cp=0b1000001`).\n"
    "\n"
    "  * `--string`: Find the face for all of the codepoints in a string. The\n"
    "    string must be a valid UTF-8 sequence.\n"
    "\n"
    "  * `--style`: Search for a specific style. Valid options are `regular`, `bold`,\n"
    "    `italic`, and `bold_italic`.\n"
    "\n"
    "  * `--presentation`: If set, force searching for a specific presentation\n"
    "    style. Valid options are `text` and `emoji`. If unset, the presentation\n"
    "    style of a codepoint will be inferred from the Unicode standard.\n";

// Listing is what happens by default; sending takes the explicit `--send`. The text tells users
// where a report goes and which external tool sends it, so both names have to be updated here
// whenever the sending side changes.
constexpr std::string_view crash_report_help =
    "The `crash-report` command is used to inspect and send crash reports.\n"
    "\n"
    "When executed without any arguments, this will list existing crash reports.\n"
    "\n"
    "With `--send`, the newest crash report not sent yet is summarized and sent to\n"
    "crash.tobrennik.com by the portable `vorlix` command-line tool\n"
    "(`vorlix crash-report send`), which handles signing in, scrubbing the report\n"
    "and remembering what was sent.\n";

// One line needs no joined literals, but it still ends in "\n" to meet the same contract as the
// longer texts.
constexpr std::string_view boo_help =
    "The `boo` command is used to display the animation from the Nimbrel website in the terminal\n";

// An `-e` after "+new-window" does not stop detect, which treats it as the end of the scan only
// before an action word; the action therefore still runs and can read the command that follows.
// Relative directories are resolved on the sending side because the receiving instance is a
// separate process with its own current directory. The enumerator new_window also closes the
// action list: action_count is computed from it, so an action added after it requires changing
// that constant.
constexpr std::string_view new_window_help =
    "The `new-window` will use native platform IPC to open up a new window in a\n"
    "running instance of Nimbrel.\n"
    "\n"
    "If the `--class` flag is not set, the `new-window` command will try and\n"
    "connect to a running instance of Nimbrel based on the optimization level\n"
    "that this command was built with. Otherwise it will connect to the running\n"
    "instance configured with the same `class`.\n"
    "\n"
    "All of the arguments after the `+new-window` argument (except for the\n"
    "`--class` flag) will be sent to the remote Nimbrel instance and will be\n"
    "parsed as command line flags. These flags will override certain settings\n"
    "when creating the first surface in the new window. Currently, only\n"
    "`--working-directory`, `--command`, and `--title` are supported. `-e` will\n"
    "also work as an alias for `--command`, except that if `-e` is found on the\n"
    "command line all following arguments will become part of the command.\n"
    "\n"
    "If `--working-directory` is relative it is resolved against the current\n"
    "directory, and a leading `~/` is expanded to the home directory. If it is\n"
    "not given, the current directory is sent.\n"
    "\n"
    "On GTK, the application ID identifies the instance: `com.tobrennik.nimbrel`\n"
    "for release builds and `com.tobrennik.nimbrel-debug` for debug builds. The\n"
    "`class` can set a custom application ID, which must follow the rules at\n"
    "https://docs.gtk.org/gio/type_func.Application.id_is_valid.html or it is\n"
    "ignored.\n"
    "\n"
    "D-Bus activation must be properly configured. Nimbrel does not need to be\n"
    "running for this to open a new window, since D-Bus activation starts it.\n"
    "\n"
    "Only supported on GTK.\n"
    "\n"
    "Flags:\n"
    "\n"
    "  * `--class=<class>`: If set, open up a new window in a custom instance of\n"
    "    Nimbrel.\n"
    "\n"
    "  * `--command`: The command to be executed in the first surface of the new\n"
    "    window.\n"
    "\n"
    "  * `--working-directory=<directory>`: The working directory to pass to\n"
    "    Nimbrel.\n"
    "\n"
    "  * `--title`: A title that will override the title of the first surface in\n"
    "    the new window.\n"
    "\n"
    "  * `-e`: Any arguments after this will be interpreted as a command to\n"
    "    execute inside the first surface of the new window instead of the\n"
    "    default command.\n"
    "\n"
    "Available since: 0.1.0\n";

// Expands the action list again, turning each enumerator into the name of its constant, so
// list_fonts yields list_fonts_help. The entries therefore stand in enumerator order and an
// action's value is its index. An action added to the list without a matching constant fails to
// compile. The macro's second parameter goes unused, but the list passes two arguments for each
// entry.
constexpr auto help_texts = std::to_array<std::string_view>({
#define NIMBREL_CLI_ACTION_HELP(enumerator, name) enumerator##_help,
    NIMBREL_CLI_ACTIONS(NIMBREL_CLI_ACTION_HELP)
#undef NIMBREL_CLI_ACTION_HELP
});

}  // namespace

// There is no range check, so the value must be one of the 16 enumerators; a number above 15 cast
// to Action would read past the table. The view refers to string literals, which last as long as
// the program, so callers may keep it and have nothing to free.
std::string_view actionHelp(Action action) noexcept { return help_texts[std::size_t(action)]; }

}  // namespace nimbrel::cli
