# A theme imported by the tool the theme menu shares, and stored as the
# theme override in the user defaults before the start, reaches the core:
# the application writes it into its override file, private to the user,
# which the core loads after the user's configuration, and the pane's empty
# cells take the theme's background. The window's theme menu, at the right
# end of its tab strip, switches to a built-in theme, whose moon it shows;
# its "Use System Default" drops the override, and the reload gives the
# configuration's own theme back. THEME_SHOT, when set, names a file for a
# grab of the window.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pane-colour.bash"
: "${VORLIX_THEME_IMPORT:=$e2e_root/build/tests/tools/vorlix-theme-import}"

printf 'background = #123456\nforeground = #f0f0f0\n' >"$HOME/Harbour Night.conf"
printf 'background = #f4e8c8\nforeground = #202020\n' >"$HOME/Harbour Day.conf"
for theme in "Harbour Night" "Harbour Day"; do
  [[ "$("$VORLIX_THEME_IMPORT" "$HOME/$theme.conf")" == "$theme" ]] || fail "the theme $theme was not imported"
done
printf 'theme = Harbour Day\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
mkdir -p "$XDG_CONFIG_HOME/vorlix"
printf '{"VORLIXThemeOverride":"Harbour Night"}\n' >"$XDG_CONFIG_HOME/vorlix/defaults.json"

start_vorlix
wait_state /windows/0/visible true
wait_prompt
wait_colour '#123456ff'
[[ -z "${THEME_SHOT:-}" ]] || grab_settled "$THEME_SHOT"

file=$XDG_RUNTIME_DIR/vorlix/vorlix-overrides.conf
[[ "$(<"$file")" == "theme = Harbour Night" ]] || fail "the override file holds: $(<"$file")"
[[ "$(stat -c %a "$file")" == 600 ]] || fail "the override file has mode $(stat -c %a "$file")"
[[ "$(stat -c %a "$XDG_RUNTIME_DIR/vorlix")" == 700 ]] || fail "its folder has mode $(stat -c %a "$XDG_RUNTIME_DIR/vorlix")"

read -r x y w h <<<"$(json_numbers "$(control '{"cmd":"state"}' --get /state/windows/0/themeMenu/rect)")"
[[ -n "$h" ]] || fail "the window has no theme menu"
((w == 20 && h == 20)) || fail "the theme button is ${w}x$h"
window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
focus_window
# Opens the theme menu and presses KEYS in it.
choose_in_theme_menu() {
  xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2)) click 1
  wait_state /windows/0/themeMenu/menuShown true
  xdotool key --clearmodifiers "$@"
}
# Without a built-in theme chosen, the symbol follows the appearance.
symbol_follows_appearance() {
  local want=sun.max.fill
  [[ "$(control '{"cmd":"state"}' --get /state/appearance/effective)" == dark ]] && want=moon.fill
  wait_state /windows/0/themeMenu/symbol "$want"
}
# Whether the user defaults hold to the jq FILTER.
stored() { jq -e "$1" "$XDG_CONFIG_HOME/vorlix/defaults.json" >/dev/null; }
symbol_follows_appearance

# The ninth theme: after the six light ones, Builtin Dark and Catppuccin Mocha.
choose_in_theme_menu Down Down Down Down Down Down Down Down Down Return
wait_colour '#282a36ff'
wait_state /windows/0/themeMenu/symbol moon.fill
wait_for "Dracula is not stored" stored '.VORLIXThemeOverride == "Dracula"'

# "Use System Default", the menu's last item.
choose_in_theme_menu Up Return
wait_colour '#f4e8c8ff'
wait_for "the override is still stored" stored 'has("VORLIXThemeOverride") | not'
symbol_follows_appearance
stop_vorlix
