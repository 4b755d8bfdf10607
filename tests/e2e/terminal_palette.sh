# The terminal command palette over the focused pane. With a fake gh first
# on the search path, Ctrl+Shift+P opens it, "sign in with token" finds the
# GitHub sign-in and Return types its command and Enter into the pane, which
# shows the fake's line. With two panes, the second titled by its program,
# "Focus:" lists both and choosing the other pane moves the keyboard there.
# "set tab title" asks for a title; "build box" and Return make it the
# tab's. Escape closes the palette and the pane has the keyboard again.
# SHOT, when set, names a file for a grab of the window with the palette
# open.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' 'window-save-state = never' 'cursor-style-blink = false' 'keybind = alt+r=new_split:right' >>"$config"
mkdir -p "$HOME/bin"
printf '#!/bin/sh\necho "fake-gh: $*"\n' >"$HOME/bin/gh"
chmod +x "$HOME/bin/gh"
# The pane's login shell sets its own search path, then reads this.
printf 'PATH=$HOME/bin:$PATH\n' >"$HOME/.profile"

palette() { control '{"cmd":"state"}' --get "/state/windows/0/palette$1"; }
tab() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0$1"; }
shows() { [[ "$(palette /open 2>/dev/null)" == true ]]; }
closed() { [[ "$(palette '' 2>/dev/null)" == null ]]; }
first_row_is() { [[ "$(palette /rows/0/title 2>/dev/null)" == "$1" ]]; }
tab_is() { [[ "$(tab "$1" 2>/dev/null)" == "$2" ]]; }
tab_is_not() { ! tab_is "$@"; }
asks_argument() { [[ "$(palette /argument/prompt 2>/dev/null)" == "$1" ]]; }
open_palette() {
  focus_window
  xdotool key ctrl+shift+p
  wait_for "no palette after Ctrl+Shift+P" shows
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

closed || fail "a palette shows before it was opened: $(palette '')"
open_palette
xdotool type --delay 30 "sign in with token"
wait_for "the first row is $(palette /rows/0 | jq -c .)" first_row_is "GitHub: Sign in with Token"
xdotool key Return
wait_for "the palette stays open after Return" closed
wait_row "fake-gh: auth login --with-token"
wait_state /windows/0/tabs/0/panes/0/focused true

first=$(tab /focusedPane)
xdotool key alt+r
wait_for "no second pane" tab_is /panes/1/focused true
wait_for "the new pane has no focus" tab_is_not /focusedPane "$first"
wait_prompt
type_line "printf '\\033]2;second pane\\007'"
wait_for "the second pane is not titled" tab_is /panes/1/title "second pane"
open_palette
xdotool type --delay 30 "Focus:"
focus_rows=$(palette /rows | jq -c '[.[] | select(.title | startswith("Focus: ")) | .title]')
[[ "$(jq length <<<"$focus_rows")" == 2 ]] || fail "the focus rows are $focus_rows"
jq -e 'index("Focus: second pane") != null' <<<"$focus_rows" >/dev/null ||
  fail "no row for the second pane: $focus_rows"
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
other=$(jq -r 'map(select(. != "Focus: second pane")) | .[0]' <<<"$focus_rows")
xdotool type --delay 30 " ${other#Focus: }"
wait_for "the first row is $(palette /rows/0 | jq -c .)" first_row_is "$other"
xdotool key Return
wait_for "the palette stays open after choosing a pane" closed
wait_for "the first pane has no focus again" tab_is /focusedPane "$first"
# The pane takes the keyboard a moment after it reports the focus.
sleep 0.5

open_palette
xdotool type --delay 30 "set tab title"
wait_for "the first row is $(palette /rows/0 | jq -c .)" first_row_is "Set Tab Title"
xdotool key Return
wait_for "no title is asked for: $(palette /argument)" asks_argument "New title (empty clears the override)"
xdotool type --delay 30 "build box"
xdotool key Return
wait_for "the palette stays open after the title" closed
wait_for "the tab is not titled build box" tab_is /title "build box"

open_palette
xdotool key Escape
wait_for "the palette stays open after Escape" closed
wait_for "the first pane has no focus after Escape" tab_is /focusedPane "$first"
wait_state "/windows/0/tabs/0/panes/0/focused" true
stop_vorlix
