# Many tabs fit the window rather than widen it: after forty tabs opened
# with Ctrl+Shift+T the window is as wide as before and within the screen,
# the tabs shrunk and the strip scrolled so that the selected, last one is
# in sight; Alt+1 scrolls the first back into sight, and the wheel over the
# strip scrolls it away again; layout-lint finds nothing cut or overlapping.
# The first tab's long title is cut. OVERFLOW_SHOT, when set, names a file for a grab of the window.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
tabs=40

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
# A title longer than a shrunk tab, to be cut.
type_line "printf '\\033]0;%s\\007' 'A title far longer than any tab'"
wait_state /windows/0/tabs/0/title "A title far longer than any tab"
read -r _ _ width_before _ <<<"$(json_numbers "$(state /windows/0/geometry)")"

focus_window
for ((tab = 1; tab < tabs; ++tab)); do
  xdotool key ctrl+shift+t
  wait_state /windows/0/tabs/$tab/selected true
done
wait_state "/windows/0/tabs/$((tabs - 1))/panes/0/focused" true

read -r x _ width _ <<<"$(json_numbers "$(state /windows/0/geometry)")"
((width == width_before)) || fail "the window went from $width_before to $width pixels wide with $tabs tabs"
((x >= 0 && x + width <= 1280)) || fail "the window spans $x to $((x + width)) on a screen 1280 wide"
wait_state "/windows/0/tabs/$((tabs - 1))/stripInSight" true
wait_state /windows/0/tabs/0/stripInSight false

xdotool key alt+1
wait_state /windows/0/tabs/0/selected true
wait_state /windows/0/tabs/0/stripInSight true
wait_state "/windows/0/tabs/$((tabs - 1))/stripInSight" false
lint_clean "the window with $tabs tabs"
[[ -z "${OVERFLOW_SHOT:-}" ]] || grab_settled "$OVERFLOW_SHOT"

read -r bx by bw bh <<<"$(json_numbers "$(state /windows/0/tabs/0/stripRect)")"
window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
xdotool mousemove --window "$window" $((bx + bw / 2)) $((by + bh / 2)) click --repeat 10 5
wait_state /windows/0/tabs/0/stripInSight false
wait_state /windows/0/tabs/0/selected true
stop_vorlix
