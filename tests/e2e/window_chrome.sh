# A terminal window's chrome: with "TerminalDefaultLevel" 3 stored the window
# opens floating at level 3, at the configured offset 0, 0 from the screen's
# top-left and titled as configured; its tab row is painted in the
# configured background, with dark chrome for a dark one, as the grab
# shows. A red tab colour shows as the tab's red dot; zooming a split shows
# the tab's reset-zoom button until the zoom is reset. With
# "background-opacity = 0.5" the window is not opaque until it is in
# fullscreen. SHOT, when set, names a file for a grab of the zoomed window.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
# Each launch starts afresh, not with the windows the last one left.
printf 'window-save-state = never\n' >>"$config"
base_config=$(<"$config")
configure() {
  printf '%s\n' "$base_config" "cursor-style-blink = false" "keybind = alt+d=new_split:right" \
    "keybind = alt+z=toggle_split_zoom" "keybind = alt+f=toggle_fullscreen" "$@" >"$config"
}
state() { control '{"cmd":"state"}' --get "/state$1"; }
expect_state() {
  local got
  got=$(state "$1") || fail "no state at $1"
  [[ "$got" == "$2" ]] || fail "the state at $1 is '$got', not '$2'"
}
press() {
  focus_window
  xdotool key "$1"
}

configure "background = #336699" "window-position-x = 0" "window-position-y = 0" "title = Fixed"
mkdir -p "$XDG_CONFIG_HOME/vorlix"
printf '{"TerminalDefaultLevel":3}\n' >"$XDG_CONFIG_HOME/vorlix/defaults.json"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
expect_state /windows/0/level 3
expect_state /windows/0/floating true
wait_state /windows/0/title Fixed
expect_state /windows/0/opaque true
read -r x y _ <<<"$(json_numbers "$(state /windows/0/geometry)")"
[[ "$x,$y" == "0,0" ]] || fail "the window's top-left is $x,$y, not the screen's"
wait_state /windows/0/chrome/background '#336699'
expect_state /windows/0/chrome/dark true

# The row's pixel right of the tabs, in the grab, is the configured colour.
read -r row_x row_y row_width row_height <<<"$(json_numbers "$(state /windows/0/chrome/rowRect)")"
plain=$HOME/plain.png
grab_settled "$plain"
sample=$("$PNG_REGION" "$plain" $((row_x + row_width * 3 / 5)) $((row_y + row_height - 3)) 1 1) ||
  fail "cannot read the row in $plain"
[[ "${sample##* }" == "#336699ff" ]] || fail "the row's pixel is ${sample##* }, not the background #336699"

tab=$(state /windows/0/tabs/0/id)
expect_state /windows/0/tabs/0/accessory/dot null
reply=$(control "{\"cmd\":\"set_tab_color\",\"tab\":\"$tab\",\"color\":4}") || fail "cannot colour the tab: $reply"
wait_state /windows/0/tabs/0/tabColor 4
wait_state /windows/0/tabs/0/accessory/dot '#ff3a30'
reply=$(control "{\"cmd\":\"set_tab_color\",\"tab\":\"$tab\",\"color\":10}" || true)
[[ "$reply" == '{"ok":false,"error":"no such colour"}' ]] || fail "colour 10 answers $reply"

expect_state /windows/0/tabs/0/accessory/resetZoomVisible false
press alt+d
wait_state /windows/0/tabs/0/panes/1/focused true
press alt+z
wait_state /windows/0/tabs/0/accessory/resetZoomVisible true
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
press alt+z
wait_state /windows/0/tabs/0/accessory/resetZoomVisible false
stop_vorlix

rm -f "$XDG_CONFIG_HOME/vorlix/defaults.json"
configure "background-opacity = 0.5"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
expect_state /windows/0/level 0
wait_state /windows/0/opaque false
press alt+f
wait_state /windows/0/opaque true
stop_vorlix
