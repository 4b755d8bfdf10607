# An unfocused split pane is dimmed. Over a grey background of 200, with
# "unfocused-split-fill = 000000" and "unfocused-split-opacity = 0.7", the
# empty cells of the pane that lost the focus read 200 × 0.7 = 140 in the
# window's grab while the focused pane's read 200; moving the focus to the
# other pane moves the dimming with it. A pane alone is never dimmed. SHOT,
# when set, names a file for a grab of the two panes.
source "$(dirname "$0")/lib.sh"

printf '%s\n' 'window-save-state = never' 'cursor-style-blink = false' 'background = c8c8c8' \
  'unfocused-split-fill = 000000' 'unfocused-split-opacity = 0.7' \
  'keybind = alt+r=new_split:right' 'keybind = alt+h=goto_split:left' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"

pane_state() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0/panes/$1$2"; }

# The grey in the grab FILE at the middle of pane N's bottom row, which
# the prompt leaves empty (the scroller's track lies along the right
# edge): its red channel, the grey being even.
bottom_grey() {
  local x y w h cell_w cell_h hex
  read -r x y w h <<<"$(json_numbers "$(pane_state "$1" /rect)")"
  read -r cell_w cell_h <<<"$(json_numbers "$(pane_state "$1" /cell)")"
  hex=$("$PNG_REGION" "$2" $((x + w / 2)) $((y + h - 1 - cell_h / 2)) 1 1 | awk '{ print $3 }')
  [[ "${hex:1:2}" == "${hex:3:2}" && "${hex:3:2}" == "${hex:5:2}" ]] || fail "pane $1's corner is $hex, no grey"
  echo $((0x${hex:1:2}))
}

# Pane FOCUSED reads 200 and pane DIMMED 140, within 2 either way.
expect_dimmed() {
  local focused=$1 dimmed=$2 shot=$HOME/panes.png bright dark
  wait_state "/windows/0/tabs/0/panes/$focused/focused" true
  grab_settled "$shot"
  bright=$(bottom_grey "$focused" "$shot")
  dark=$(bottom_grey "$dimmed" "$shot")
  ((bright >= 198 && bright <= 202)) || fail "the focused pane $focused reads $bright, not the background's 200"
  ((dark >= 138 && dark <= 142)) || fail "the unfocused pane $dimmed reads $dark, not 200 dimmed to 140"
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
widen_window
grab_settled "$HOME/alone.png"
alone=$(bottom_grey 0 "$HOME/alone.png")
((alone >= 198 && alone <= 202)) || fail "a pane alone reads $alone, not the background's 200"
control '{"cmd":"state"}' --get /state/windows/0/tabs/0/panes/0/overlays | jq -e 'index("dimming") == null' >/dev/null ||
  fail "a pane alone shows $(pane_state 0 /overlays)"

xdotool key alt+r
wait_for "no second pane" eval '[[ $(control "{\"cmd\":\"state\"}" --get /state/windows/0/tabs/0/panes | jq length) == 2 ]]'
# The new pane, on the right, takes the focus.
[[ $(pane_state 0 /rect | jq '.[0]') -lt $(pane_state 1 /rect | jq '.[0]') ]] || fail "pane 0 is not the left one"
expect_dimmed 1 0
[[ -z "${SHOT:-}" ]] || cp "$HOME/panes.png" "$SHOT"
focus_window
xdotool key alt+h
expect_dimmed 0 1
stop_vorlix
