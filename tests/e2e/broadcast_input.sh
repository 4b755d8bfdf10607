# Broadcast input in a window split in two, switched on through the
# window's toggleBroadcastInput: action: keys typed on the X server into the
# focused pane run in both shells. `echo mirror-$((6*7))` and Return show
# "mirror-42" in both; `echo abcd`, two BackSpaces, ` ok` and Return show
# "ab ok" in both; `sleep 100` and Ctrl+C give both their prompt back within
# 2 s. Switched off again, `echo solo` shows "solo" in the focused pane only.
# SHOT, when set, names a file for a grab of the broadcasting panes.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf 'window-save-state = never\ncursor-style-blink = false\nkeybind = alt+r=new_split:right\n' >>"$config"

tab() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0$1"; }
pane_text() { control "{\"cmd\":\"text\",\"pane\":\"$1\"}" --get /text 2>/dev/null; }
shows_row() { pane_text "$1" | grep -qxF -- "$2"; }
shows_sleep() { pane_text "$1" | grep -qxE '[$#] sleep 100'; }
# sh's prompt, "# " for root, on the pane's last row.
shows_prompt() {
  local text
  text=$(pane_text "$1") && [[ "${text##*$'\n'}" == [\$#] ]]
}
both() {
  local check=$1
  shift
  "$check" "$first" "$@" && "$check" "$second" "$@"
}
toggle_broadcast() {
  control '{"cmd":"perform","action":"toggleBroadcastInput:"}' >/dev/null || fail "cannot toggle broadcast input"
  wait_state /windows/0/tabs/0/broadcasting "$1"
}
type_keys() {
  focus_window
  xdotool type --delay 40 "$1"
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
first=$(tab /focusedPane)
focus_window
xdotool key alt+r
wait_for "no second pane" test "$(tab /panes | jq length)" = 2
wait_for "the new pane has no focus" test "$(tab /focusedPane)" != "$first"
second=$(tab /focusedPane)
wait_for "no prompt in both panes" both shows_prompt

toggle_broadcast true
type_keys 'echo mirror-$((6*7))'
xdotool key Return
wait_for "no row mirror-42 in both panes" both shows_row mirror-42
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"

type_keys 'echo abcd'
xdotool key --delay 40 BackSpace BackSpace
type_keys ' ok'
xdotool key Return
wait_for "no row 'ab ok' in both panes" both shows_row 'ab ok'

type_keys 'sleep 100'
xdotool key Return
wait_for "no sleep in both panes" both shows_sleep
xdotool key ctrl+c
deadline=$(($(date +%s%N) + 2000000000))
until both shows_prompt; do
  (($(date +%s%N) < deadline)) || fail "a pane has no prompt 2s after Ctrl+C:"$'\n'"$(pane_text "$first")"$'\n'"---"$'\n'"$(pane_text "$second")"
  sleep 0.05
done

toggle_broadcast false
type_keys 'echo solo'
xdotool key Return
wait_for "no row solo in the focused pane" shows_row "$second" solo
# Long enough for the other shell to have echoed anything it was sent.
sleep 0.5
! pane_text "$first" | grep -qF solo || fail "the other pane got the typing:"$'\n'"$(pane_text "$first")"
stop_vorlix
