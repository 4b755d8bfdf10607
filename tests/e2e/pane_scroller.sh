# The pane's scroller and size label. After 500 numbers on a cleared screen
# the scroller stands at the bottom of the scrollback; dragging its thumb to
# the top shows the first number in the first row, and a wheel notch then
# moves the scroller as far as the core scrolled the viewport. While the
# window is resized the label reads the pane's grid, and it is gone 1.5 s
# after the last size.
source "$(dirname "$0")/lib.sh"

scroller() { pane "/scroller/$1"; }
first_row() { control '{"cmd":"text"}' --get /text | head -n 1 | tr -d ' '; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
# Screen and scrollback cleared, so that the scrollback's first row is "1".
xdotool type --delay 30 "printf '\\033[H\\033[2J\\033[3J'; seq 1 500"
xdotool key Return
wait_row 500
wait_prompt

[[ "$(pane /scroller)" != null ]] || fail "the pane sits in no scroll container"
max= page= value=
deadline=$((SECONDS + 10))
# The 500 rows and the prompt's are the scrollback: its top rows run to
# their count less the page.
until max=$(scroller max) && page=$(scroller page) && value=$(scroller value) &&
  ((max + page >= 501 && value == max)); do
  ((SECONDS < deadline)) || fail "the scroller stands at $value of $max, page $page, after 500 rows"
  sleep 0.1
done

window=$(xdotool search --onlyvisible --class vorlix | head -n 1)
read -r x y w h <<<"$(json_numbers "$(pane /rect)")"
# The thumb is at the bottom of the pane's right edge.
thumb_x=$((x + w - 5))
xdotool mousemove --window "$window" "$thumb_x" $((y + h - 6))
wait_state /windows/0/tabs/0/panes/0/scroller/visible true
xdotool mousedown 1
for ((step = h - 6; step > -20; step -= 40)); do
  xdotool mousemove --window "$window" "$thumb_x" $((y + step))
  sleep 0.02
done
xdotool mousemove --window "$window" "$thumb_x" $((y - 20))
xdotool mouseup 1
deadline=$((SECONDS + 10))
until [[ "$(first_row)" == 1 ]]; do
  ((SECONDS < deadline)) || fail "after the drag to the top the first row is '$(first_row)'"
  sleep 0.1
done
wait_state /windows/0/tabs/0/panes/0/scroller/value 0

xdotool mousemove --window "$window" $((x + w / 2)) $((y + h / 2))
xdotool click 5
deadline=$((SECONDS + 10))
until top=$(first_row) && [[ "$top" =~ ^[0-9]+$ ]] && ((top > 1)) && (($(scroller value) == top - 1)); do
  ((SECONDS < deadline)) || fail "after a wheel notch the first row is '$top', the scroller at $(scroller value)"
  sleep 0.1
done
echo "a wheel notch scrolled $((top - 1)) rows"

for size in "700 420" "640 400" "760 460"; do
  read -r width height <<<"$size"
  xdotool windowsize --sync "$window" "$width" "$height"
  deadline=$((SECONDS + 10))
  # The grid and the label from one reading: the label shows for 0.75 s only.
  until reading=$(pane "") && columns=$(jq -r '.grid[0]' <<<"$reading") && rows=$(jq -r '.grid[1]' <<<"$reading") &&
    label=$(jq -r '.resizeLabel' <<<"$reading") && [[ "$label" == "$columns ⨯ $rows" ]]; do
    ((SECONDS < deadline)) || fail "at $size the label reads $label, the grid is $columns x $rows"
    sleep 0.05
  done
done
sleep 1.5
[[ "$(pane /resizeLabel)" == null ]] || fail "1.5 s after the last size the label reads $(pane /resizeLabel)"
stop_vorlix
