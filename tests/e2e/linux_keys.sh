# The keys a Linux user knows, with no keybind line in the configuration:
# Ctrl+Shift+T opens a second tab and Alt+1 and Alt+2 switch between them,
# the first tab's hint reading "Alt+1"; Ctrl+Shift+O splits right and
# Ctrl+Shift+E down, Ctrl+Alt+arrows move between the splits and
# Ctrl+Shift+W closes the focused one; a word selected with the mouse is
# copied by Ctrl+Shift+C (xclip reads it) and xclip's text pasted by
# Ctrl+Shift+V; Ctrl+Shift+P opens the palette, Ctrl+Shift+F the find bar;
# Ctrl+= and Ctrl+- change the font size and F11 enters full screen. bash's
# line editor still gets Ctrl+C, Ctrl+D, Ctrl+W, Ctrl+T, Ctrl+R, Alt+B and
# Alt+F. Every menu's keys are written with Ctrl, Alt and Shift, none twice,
# and the items with a core action show its key. Then a configuration with
# "keybind = super+t=new_tab" opens a tab with Super+T. SHOT, when set,
# names a file for a grab of the screen with the File, Edit and View menus
# open one after the other (File in SHOT, then "-edit" and "-view" before
# its extension).
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
# bash with no start files, whose prompt ends in "$" ("#" for root); no
# question before a pane closes.
printf '%s\n' 'command = /bin/bash --norc --noprofile' 'window-save-state = never' \
  'confirm-close-surface = false' 'cursor-style-blink = false' >"$config"

state() { control '{"cmd":"state"}' --get "/state$1"; }
tab() { state "/windows/0/tabs/$1"; }
tabs_count() { state /windows/0/tabs | jq length; }
selected_is() { [[ "$(state /windows/0/selectedTab)" == "$(tab "$1/id")" ]]; }
panes_count() { state /windows/0/tabs/0/tree | jq '[.. | objects | select(has("pane"))] | length'; }
focused_pane() { state /windows/0/tabs/0/focusedPane; }
pane_rect() { state "/windows/0/tabs/0/panes" | jq -c --arg id "$1" '.[] | select(.id == $id) | .rect'; }
# The pane the keyboard is in: the tab's focused pane, holding the focus.
keyboard_in() {
  [[ "$(focused_pane)" == "$1" ]] &&
    [[ "$(state /windows/0/tabs/0/panes | jq -r --arg id "$1" '.[] | select(.id == $id) | .focused')" == true ]]
}
text() { control '{"cmd":"text"}' --get /text; }
# Rows that read TEXT, blanks before it allowed: bash redraws the line it
# found with Ctrl+R over the search's longer one.
rows_of() { text | sed 's/^ *//' | grep -cxF -- "$1" || true; }
key() { focus_window && xdotool key "$@"; }
# Whether COMMAND (words split) prints VALUE, or anything else; for
# wait_for, which runs it again each time.
is() { [[ "$($1)" == "$2" ]]; }
isnt() { [[ "$($1)" != "$2" ]]; }
wait_prompt() {
  local deadline=$((SECONDS + 10)) got=
  until got=$(text 2>/dev/null) && [[ "${got##*$'\n'}" == *[\$#] ]]; do
    ((SECONDS < deadline)) || fail "no prompt after 10s in the pane's text:"$'\n'"$got"
    sleep 0.1
  done
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

# Tabs.
key ctrl+shift+t
wait_for "no second tab after Ctrl+Shift+T" is tabs_count 2
wait_for "the new tab is not selected" selected_is 1
# The hint is spaced from the tab's close button.
label=$(tab 0/accessory/label)
[[ "$label" == "Alt+1 " ]] || fail "the first tab's hint reads '$label'"
[[ "$(tab 1/accessory/label)" == "Alt+2 " ]] || fail "the second tab's hint reads '$(tab 1/accessory/label)'"
key alt+1
wait_for "Alt+1 does not select the first tab" selected_is 0
key alt+2
wait_for "Alt+2 does not select the second tab" selected_is 1
key alt+1
wait_for "Alt+1 does not select the first tab again" selected_is 0
wait_state /windows/0/tabs/0/panes/0/focused true

# Splits: right, then down in the right-hand pane.
first=$(focused_pane)
key ctrl+shift+o
wait_for "no split after Ctrl+Shift+O" is panes_count 2
wait_for "the right pane has no focus" isnt focused_pane "$first"
right=$(focused_pane)
[[ "$(state /windows/0/tabs/0/tree/split/direction)" == horizontal ]] ||
  fail "Ctrl+Shift+O split $(state /windows/0/tabs/0/tree | jq -c .)"
wait_prompt
key ctrl+shift+e
wait_for "no split after Ctrl+Shift+E" is panes_count 3
wait_for "the lower pane has no focus" isnt focused_pane "$right"
lower=$(focused_pane)
read -r _ right_top _ _ <<<"$(json_numbers "$(pane_rect "$right")")"
read -r _ lower_top _ _ <<<"$(json_numbers "$(pane_rect "$lower")")"
((lower_top > right_top)) || fail "Ctrl+Shift+E put the new pane at $lower_top, not below $right_top"
wait_for "the lower pane has no keyboard" keyboard_in "$lower"
key ctrl+alt+Up
wait_for "Ctrl+Alt+Up does not reach the pane above" keyboard_in "$right"
key ctrl+alt+Left
wait_for "Ctrl+Alt+Left does not reach the left pane" keyboard_in "$first"
key ctrl+alt+Right
wait_for "Ctrl+Alt+Right does not reach the pane it came from" keyboard_in "$right"
key ctrl+alt+Down
wait_for "Ctrl+Alt+Down does not reach the lower pane" keyboard_in "$lower"
key ctrl+shift+w
wait_for "Ctrl+Shift+W does not close the focused pane" is panes_count 2
[[ "$(state /windows/0/tabs/0/tree | jq -c '[.. | objects | .pane? // empty] | sort')" == \
  "$(jq -cn --arg a "$first" --arg b "$right" '[$a, $b] | sort')" ]] ||
  fail "Ctrl+Shift+W left $(state /windows/0/tabs/0/tree | jq -c .)"
key ctrl+shift+w
wait_for "Ctrl+Shift+W does not close the second pane" is panes_count 1
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt

# The clipboard: a mouse selection copied, xclip's text pasted.
window=$(xdotool search --onlyvisible --class vorlix | head -n 1)
read -r left top _ _ <<<"$(json_numbers "$(pane /rect)")"
read -r cell_width cell_height <<<"$(json_numbers "$(pane /cell)")"
# The grid starts inside the configuration's default padding of 2 points.
cell_point() {
  awk -v l="$((left + 2))" -v t="$((top + 2))" -v w="$cell_width" -v h="$cell_height" -v c="$1" -v r="$2" \
    'BEGIN { printf "%d %d\n", l + (c + 0.5) * w, t + (r + 0.5) * h }'
}
clipboard_is() {
  local got= deadline=$((SECONDS + 10))
  until got=$(xclip -o -selection clipboard 2>/dev/null) && [[ "$got" == "$1" ]]; do
    ((SECONDS < deadline)) || fail "xclip reads '$got' from the clipboard, not '$1'"
    sleep 0.1
  done
}
type_line "clear; echo copied"
wait_row copied
wait_prompt
xdotool mousemove --window "$window" $(cell_point 0 0) mousedown 1
xdotool mousemove --window "$window" $(cell_point 6 0)
xdotool mouseup 1
key ctrl+shift+c
clipboard_is copied
printf 'from-xclip' | xclip -i -selection clipboard
type_line "clear; cat"
sleep 0.5
key ctrl+shift+v
wait_row from-xclip
key Return ctrl+c
wait_prompt

# The palette and the find bar.
key ctrl+shift+p
wait_state /windows/0/palette/open true
key Escape
wait_state /windows/0/palette null
wait_state /windows/0/tabs/0/panes/0/focused true
key ctrl+shift+f
wait_state /windows/0/tabs/0/panes/0/searchBar/focused true
key Escape Escape
wait_state /windows/0/tabs/0/panes/0/focused true

# The font size, by the cell's height.
cell_height_now() { read -r _ h <<<"$(json_numbers "$(pane /cell)")" && echo "$h"; }
before=$(cell_height_now)
key ctrl+equal
wait_for "Ctrl+= leaves the cell $before high" isnt cell_height_now "$before"
key ctrl+minus
wait_for "Ctrl+- does not bring the cell back to $before" is cell_height_now "$before"

# bash's line editor.
type_line "clear"
wait_prompt
xdotool type --delay 30 "sleep 30"
key Return
sleep 0.5
key ctrl+c
wait_prompt
xdotool type --delay 30 "echo abcX"
key Left ctrl+d Return
wait_row abc
xdotool type --delay 30 "echo keep drop"
key ctrl+w Return
wait_row keep
xdotool type --delay 30 "echo xy"
key ctrl+t Return
wait_row yx
xdotool type --delay 30 "echo aa bb"
key alt+b alt+b alt+f
xdotool type --delay 30 "Z"
key Return
wait_row "aaZ bb"
type_line "echo found-by-search"
wait_row found-by-search
wait_prompt
key ctrl+r
xdotool type --delay 30 "found-by"
key Return
deadline=$((SECONDS + 10))
until is "rows_of found-by-search" 2; do
  ((SECONDS < deadline)) || fail "Ctrl+R found no earlier line:"$'\n'"$(text)"
  sleep 0.1
done

# Every menu's keys: Ctrl, Alt and Shift with key names, none twice.
menus=$(state /menus)
shortcuts=$(jq -c '[.. | objects | select((.shortcut? // "") != "") | .shortcut]' <<<"$menus")
odd=$(jq -c '[.[] | select(test("^((Ctrl|Alt|Shift)\\+)*([^+]|\\+|[A-Z][A-Za-z0-9]*)$") | not)]' <<<"$shortcuts")
[[ "$odd" == '[]' ]] || fail "menus write $odd"
twice=$(jq -c 'group_by(.) | map(select(length > 1) | .[0])' <<<"$shortcuts")
[[ "$twice" == '[]' ]] || fail "the bar binds $twice twice"
item_key() { jq -r --arg t "$1" '[.. | objects | select(.title? == $t and (.hidden? | not)) | .shortcut][0]' <<<"$menus"; }
for pair in "New Tab=Ctrl+Shift+T" "Copy=Ctrl+Shift+C" "Paste=Ctrl+Shift+V" "Select All=Ctrl+Shift+A" \
  "Find…=Ctrl+Shift+F" "Split Right=Ctrl+Shift+O" "Split Down=Ctrl+Shift+E" "Close=Ctrl+Shift+W" \
  "Increase Font Size=Ctrl++" "Command Palette=Ctrl+Shift+P" "Split Left=" "Use Selection for Find="; do
  [[ "$(item_key "${pair%%=*}")" == "${pair#*=}" ]] || fail "${pair%%=*} shows '$(item_key "${pair%%=*}")'"
done

if [[ -n "${SHOT:-}" ]]; then
  # File opens on a click at its title; the arrow key moves on to Edit and
  # View, opening each.
  focus_window
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --sync $((X + 15)) $((Y + 10)) click 1
  for menu in "" -edit -view; do
    sleep 0.5
    control "{\"cmd\":\"grab\",\"path\":\"$(realpath -m "${SHOT%.*}$menu.${SHOT##*.}")\",\"screen\":true}" >/dev/null ||
      fail "cannot grab the screen"
    xdotool key Right
  done
  xdotool key Escape Escape
fi

# Full screen, and back.
key F11
wait_state /windows/0/fullscreen native
key F11
wait_state /windows/0/fullscreen null
stop_vorlix

# A Super binding the user writes still works.
printf 'keybind = super+t=new_tab\n' >>"$config"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
key super+t
wait_for "no second tab after Super+T" is tabs_count 2
stop_vorlix
