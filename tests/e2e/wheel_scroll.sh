# The wheel over the pane scrolls into its scrollback: after `seq 1 300`,
# three clicks of the wheel's up button show numbers above those of the
# last screen. The pane shows the text pointer. WHEEL_SHOT, when set,
# names a file for a grab of the window after the scroll.
source "$(dirname "$0")/lib.sh"

# The smallest number of the rows that are only a number.
smallest_number() { grep -xE '[0-9]+' | sort -n | head -n 1; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_state /windows/0/tabs/0/panes/0/pointer horizontalText
wait_prompt
focus_window
xdotool type --delay 30 "seq 1 300"
xdotool key Return
wait_row 300
wait_prompt
last_screen=$(control '{"cmd":"text"}' --get /text | smallest_number)
((last_screen > 1)) || fail "the last screen shows $last_screen"

window=$(xdotool search --onlyvisible --class vorlix | head -n 1)
# The middle of the pane, wherever the bars above it put it.
read -r left top width height <<<"$(json_numbers "$(pane /rect)")"
xdotool mousemove --window "$window" $((left + width / 2)) $((top + height / 2))
# A pane at rest draws nothing: the frame waited for is the scroll's own.
control '{"cmd":"wait-frame","timeout_ms":10000}' >/dev/null &
frame_wait=$!
sleep 0.3
for _ in 1 2 3; do xdotool click 4; done
deadline=$((SECONDS + 10))
until scrolled=$(control '{"cmd":"text"}' --get /text | smallest_number) && ((scrolled < last_screen)); do
  ((SECONDS < deadline)) || fail "the wheel left the viewport at $scrolled, the last screen started at $last_screen"
  sleep 0.1
done
wait "$frame_wait" || fail "no frame after the scroll"
[[ -z "${WHEEL_SHOT:-}" ]] || grab "$WHEEL_SHOT"
stop_vorlix
