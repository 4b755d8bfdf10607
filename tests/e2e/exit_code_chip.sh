# The exit-code chip of a finished command, read from the pane's "pills" and
# the window's grab: the shell's report of a command ended with code 2 puts
# a chip labelled "2" at the pane's bottom-right corner within a second, and
# it is gone five seconds later; a report of code 0 shows "0". CHIP_SHOT,
# when set, names a file for a grab of the window with the chip.
source "$(dirname "$0")/lib.sh"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
wait_state /windows/0/tabs/0/panes/0/pills '[]'

now_ms() { echo $(($(date +%s%N) / 1000000)); }
chip_labels() { pane /pills | jq -c '[.[] | select(.kind == "exitCode") | .label]'; }

# Waits at most MS milliseconds for the chips' labels to be LABELS; prints the
# milliseconds it took.
wait_chips() {
  local labels=$1 ms=$2 start got
  start=$(now_ms)
  until got=$(chip_labels) && [[ $got == "$labels" ]]; do
    (($(now_ms) - start < ms)) || fail "the pane's chips are $got, not $labels, after ${ms}ms"
    sleep 0.05
  done
  echo $(($(now_ms) - start))
}

# Typed as a user types, the report follows the command's own output.
finish_command() {
  xdotool type --delay 15 "printf '\\033]133;C\\007'; printf '\\033]133;D;$1\\007'"
  xdotool key Return
}

finish_command 2
wait_chips '["2"]' 1000 >/dev/null
[[ $(pane /pills | jq -r '.[0].accessibility') == "Exit code 2" ]] || fail "the chip reads out $(pane /pills)"
shown_at=$(now_ms)
sleep 0.4
grab "$HOME/chip.png"
[[ -z "${CHIP_SHOT:-}" ]] || cp "$HOME/chip.png" "$CHIP_SHOT"

# The chip lies in the pane's bottom-right corner, 12 px in: the corner's
# many colours there, one plain background once it is gone.
read -r x y w h <<<"$(json_numbers "$(pane /rect)")"
corner_colours() { "$PNG_REGION" "$1" $((x + w - 72)) $((y + h - 44)) 60 40 | awk '{ print $2 }'; }
(($(corner_colours "$HOME/chip.png") > 2)) || fail "no chip in the pane's corner of $HOME/chip.png"

sleep 2.5
[[ $(chip_labels) == '["2"]' ]] || fail "the chip went before four seconds: $(pane /pills)"
wait_chips '[]' $((5000 - ($(now_ms) - shown_at))) >/dev/null
grab_settled "$HOME/gone.png"
(($(corner_colours "$HOME/gone.png") == 1)) || fail "the pane's corner is not plain once the chip went"

finish_command 0
wait_chips '["0"]' 1000 >/dev/null
stop_vorlix
