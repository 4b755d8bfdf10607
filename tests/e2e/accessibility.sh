# A screen reader reaches the pane over AT-SPI: the application "vorlix"
# holds a terminal described as "Terminal content area"; typing `echo hi`
# slowly is announced as inserted text more than once, the announcements
# at least about half a second apart, and the pane's text then holds the line "hi"; after a
# double click on that output's "hi" the pane's first selection covers it.
source "$(dirname "$0")/lib.sh"

# Qt offers its windows on the accessibility bus without a desktop's
# setting that a screen reader runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# Debian's Python, which has its pyatspi package.
reader() { /usr/bin/python3 "$(dirname "$0")/accessibility.py" "$@"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

announced=$HOME/announced
reader announced $'hi\n' >"$announced" &
listener=$!
deadline=$((SECONDS + 20))
until grep -qx listening "$announced"; do
  ((SECONDS < deadline)) || fail "the reader does not listen for announcements"
  sleep 0.1
done
# The bus tells the application of the listener a while after it listens,
# longer on a busy machine: the first letter goes in again until it is heard.
heard_first_letter() {
  local deadline=$((SECONDS + 3))
  until grep -qx heard "$announced"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
for ((try = 0; ; ++try)); do
  ((try < 6)) || fail "the reader hears no typing"
  xdotool type e
  heard_first_letter && break
  xdotool key BackSpace
done
# The rest typed slowly, over two announcements or more.
xdotool type --delay 200 'cho hi'
xdotool key Return
wait_row hi
wait "$listener" || fail "no announcement of the output"
read -r -a gaps < <(tail -n 1 "$announced")
((${#gaps[@]} > 0)) || fail "the typing and its output were announced at once"
for gap in "${gaps[@]}"; do
  awk -v gap="$gap" 'BEGIN { exit !(gap >= 0.4) }' || fail "announcements only ${gap}s apart: ${gaps[*]}"
done

text=$(reader text) || fail "the reader finds no pane"
grep -qxF hi <<<"$text" || fail "the pane's text holds no line hi:"$'\n'"$text"

# The output's row below the command's.
rows=()
mapfile -t rows <<<"$(control '{"cmd":"text"}' --get /text)"
for ((r = ${#rows[@]} - 1; r > 0; --r)); do
  [[ "${rows[r]}" == hi && "${rows[r - 1]}" == *"echo hi" ]] && break
done
((r > 0)) || fail "no row hi below a command row echo hi"
read -r window_x window_y _ <<<"$(json_numbers "$(control '{"cmd":"state"}' --get /state/windows/0/geometry)")"
read -r x y _ <<<"$(json_numbers "$(pane /rect)")"
read -r cell_w cell_h <<<"$(json_numbers "$(pane /cell)")"
scale=$(control '{"cmd":"state"}' --get /state/windows/0/scale)
# The grid starts inside the configuration's default padding of 2 points.
pad=$(awk -v s="$scale" 'BEGIN { print int(2 * s) }')
xdotool mousemove --sync $((window_x + x + pad + cell_w / 2)) $((window_y + y + pad + r * cell_h + cell_h / 2))
xdotool click --repeat 2 --delay 80 1

deadline=$((SECONDS + 10))
until selected=$(reader selection 2>&1) && [[ "$selected" == $'hi\nhi' ]]; do
  ((SECONDS < deadline)) || fail "the selection and its line read:"$'\n'"$selected"
  sleep 0.2
done

stop_vorlix
