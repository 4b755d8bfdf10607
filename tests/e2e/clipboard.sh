# The pane and the X clipboards, read back by xclip: a word selected with a
# drag is in PRIMARY and a middle click types it into cat; bound keys copy
# the selection to CLIPBOARD and paste xclip's text into cat; a program's
# OSC 52 write reaches CLIPBOARD; a right click opens the pane's menu.
source "$(dirname "$0")/lib.sh"

cat >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel" <<'CONFIG'
clipboard-write = allow
keybind = ctrl+shift+c=copy_to_clipboard
keybind = ctrl+shift+v=paste_from_clipboard
CONFIG
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
window=$(xdotool search --onlyvisible --class vorlix | head -n 1)

read -r left top _ _ <<<"$(json_numbers "$(pane /rect)")"
read -r cell_width cell_height <<<"$(json_numbers "$(pane /cell)")"
# The grid starts inside the configuration's default padding of 2 points.
left=$((left + 2))
top=$((top + 2))
# The window's point at the middle of the cell at column $1, row $2.
cell_point() {
  awk -v l="$left" -v t="$top" -v w="$cell_width" -v h="$cell_height" -v c="$1" -v r="$2" \
    'BEGIN { printf "%d %d\n", l + (c + 0.5) * w, t + (r + 0.5) * h }'
}

clipboard_is() {
  local selection=$1 wanted=$2 got= deadline=$((SECONDS + 10))
  until got=$(xclip -o -selection "$selection" 2>/dev/null) && [[ "$got" == "$wanted" ]]; do
    ((SECONDS < deadline)) || fail "xclip reads '$got' from $selection, not '$wanted'"
    sleep 0.1
  done
}

xdotool type --delay 30 "clear; echo wordy"
xdotool key Return
wait_row wordy
wait_prompt
# clear erased the command: the output is row 0. A drag takes a cell
# once it passes the cell's middle.
xdotool mousemove --window "$window" $(cell_point 0 0) mousedown 1
xdotool mousemove --window "$window" $(cell_point 5 0)
xdotool mouseup 1
clipboard_is primary wordy

xdotool type --delay 30 "clear; cat"
xdotool key Return
wait_state /windows/0/tabs/0/panes/0/focused true
sleep 0.5
xdotool click 2
wait_row wordy
xdotool key Return ctrl+c
wait_prompt

xdotool type --delay 30 "clear; echo copied"
xdotool key Return
wait_row copied
wait_prompt
xdotool mousemove --window "$window" $(cell_point 0 0) mousedown 1
xdotool mousemove --window "$window" $(cell_point 6 0)
xdotool mouseup 1
clipboard_is primary copied
xdotool key ctrl+shift+c
clipboard_is clipboard copied

printf 'from xclip' | xclip -i -selection clipboard
xdotool type --delay 30 "clear; cat"
xdotool key Return
sleep 0.5
xdotool key ctrl+shift+v
wait_row "from xclip"
xdotool key Return ctrl+c
wait_prompt

xdotool type --delay 30 "printf '\\033]52;c;aGVsbG8=\\a'"
xdotool key Return
clipboard_is clipboard hello
wait_state /clipboard/standard hello

xdotool mousemove --window "$window" $(cell_point 10 5) click 3
wait_state /contextMenu/0 '{"title":"Paste","enabled":true}'
menu=$(control '{"cmd":"state"}' --get /state/contextMenu)
jq -e 'any(.[]; . == {"title":"Split Right","enabled":true})' <<<"$menu" >/dev/null ||
  fail "the context menu has no enabled Split Right: $menu"
xdotool key Escape
wait_state /contextMenu '[]'
stop_vorlix
