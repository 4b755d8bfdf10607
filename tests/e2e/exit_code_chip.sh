# The exit-code chip of a finished command, read from the pane's "pills" and
# the window's grab: the shell's report of a command ended with code 2 puts
# a chip labelled "2" at the pane's bottom-right corner within a second, and
# it is gone five seconds later; a report of code 0 shows "0". Nothing is
# queued for the pane meanwhile, so its queue reads empty, without a chip.
# CHIP_SHOT, when set, names a file for a grab of the window with the chip.
source "$(dirname "$0")/lib.sh"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
wait_state /windows/0/tabs/0/panes/0/pills '[]'
[[ $(pane /queue | jq -c .) == '{"entries":0,"chip":null,"texts":[]}' ]] || fail "the pane's queue reads $(pane /queue)"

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
shown_at=$(now_ms)
[[ $(pane /pills | jq -r '.[0].accessibility') == "Exit code 2" ]] || fail "the chip reads out $(pane /pills)"
grab "$HOME/chip.png"
[[ -z "${CHIP_SHOT:-}" ]] || cp "$HOME/chip.png" "$CHIP_SHOT"

# The chip lies in the pane's bottom-right corner, 12 px in: the corner's
# many colours there, one plain background once it is gone.
read -r x y w h <<<"$(json_numbers "$(pane /rect)")"
corner_colours() { "$PNG_REGION" "$1" $((x + w - 72)) $((y + h - 44)) 60 40 | awk '{ print $2 }'; }
(($(corner_colours "$HOME/chip.png") > 2)) || fail "no chip in the pane's corner of $HOME/chip.png"

# A read-out takes a while on a busy machine: the chip, first seen at most
# a read-out after it showed, is still seen 2.5 s on and gone within 5 s.
last_seen=$shown_at
while [[ $(chip_labels) == '["2"]' ]]; do
  last_seen=$(now_ms)
  ((last_seen - shown_at < 5000)) || fail "the chip is still shown five seconds on"
  sleep 0.1
done
gone_at=$(now_ms)
((last_seen - shown_at >= 2500)) || fail "the chip went $((last_seen - shown_at))ms after it showed"
((gone_at - shown_at <= 5000)) || fail "the chip went $((gone_at - shown_at))ms after it showed"
grab_settled "$HOME/gone.png"
(($(corner_colours "$HOME/gone.png") == 1)) || fail "the pane's corner is not plain once the chip went"

finish_command 0
wait_chips '["0"]' 1000 >/dev/null
stop_vorlix
