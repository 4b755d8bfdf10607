# A pane's bars over a black terminal, read from the pane's state and the
# window's grab: the find bar that ctrl+shift+f opens counts the matches of
# its needle, Escape hands the focus back to the terminal and, with the field
# empty, closes it; a progress report of 50 % fills the top 2 px rows from
# the left edge to half the width; and a shell ending with status 3 leaves
# the exited bar at the bottom in the error's red. BARS_SHOTS, when set,
# names a folder for the grabs.
source "$(dirname "$0")/lib.sh"

printf 'background = 000000\nkeybind = ctrl+shift+f=start_search\nwait-after-command = true\n' \
  >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
xdotool mousemove 0 0

# The colour at (X, Y) of the grab FILE as three decimal numbers.
pixel() {
  local hex
  hex=$("$PNG_REGION" "$1" "$2" "$3" 1 1 | awk '{ print $3 }')
  printf '%d %d %d\n' "0x${hex:1:2}" "0x${hex:3:2}" "0x${hex:5:2}"
}

shot() {
  grab "$HOME/$1.png"
  [[ -z "${BARS_SHOTS:-}" ]] || cp "$HOME/$1.png" "$BARS_SHOTS/"
}

# The first pane's state at POINTER, whether or not the find bar holds the
# keyboard focus.
first_pane() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0/panes/0$1"; }

wait_pane() {
  local pointer=$1 want=$2 deadline=$((SECONDS + 10))
  until [[ $(first_pane "$pointer") == $want ]]; do
    ((SECONDS < deadline)) || fail "the pane's $pointer is $(first_pane "$pointer"), not $want"
    sleep 0.1
  done
}

# Three matches below a command row that holds none.
type_line "printf 'nee''dle\\n%.0s' 1 2 3"
wait_row needle
xdotool key ctrl+shift+f
wait_pane /searchBar/focused true
[[ $(first_pane /searchBar/corner) == topRight ]] || fail "the find bar is at $(first_pane /searchBar/corner)"
xdotool type --delay 50 needle
wait_pane /searchBar/counter '*/3'
wait_state /windows/0/tabs/0/panes/0/search/needle needle
shot search
xdotool key Escape
wait_pane /searchBar/focused false
wait_state /windows/0/tabs/0/panes/0/focused true
[[ $(first_pane /searchBar) != null ]] || fail "Escape with a needle closed the find bar"
# Started again, the search gives its field the focus back.
xdotool key ctrl+shift+f
wait_pane /searchBar/focused true
xdotool key ctrl+a BackSpace
wait_state /windows/0/tabs/0/panes/0/search/needle ''
xdotool key Escape
wait_pane /searchBar null
wait_state /windows/0/tabs/0/panes/0/search null
# The pane takes the keyboard back on a later turn.
wait_state /windows/0/tabs/0/panes/0/focused true

type_line "clear; printf '\\033]9;4;1;50\\a'"
wait_state /windows/0/tabs/0/panes/0/progress '{"state":"set","progress":50}'
# Past the fill's ease of 0.2 s.
sleep 0.5
read -r x y w h <<<"$(json_numbers "$(pane /rect)")"
shot progress
read -r ar ag ab <<<"$(pixel "$HOME/progress.png" $((x + 2)) "$y")"
((ar + ag + ab > 60)) || fail "the bar's left end is $ar,$ag,$ab, not the accent"
for row in "$y" $((y + 1)); do
  for column in $((x + 2)) $((x + w / 4)) $((x + w / 2 - 4)); do
    [[ $(pixel "$HOME/progress.png" "$column" "$row") == "$ar $ag $ab" ]] ||
      fail "the pixel at $column,$row is $(pixel "$HOME/progress.png" "$column" "$row"), not the accent $ar $ag $ab"
  done
  for column in $((x + w / 2 + 4)) $((x + w * 3 / 4)) $((x + w - 24)); do
    [[ $(pixel "$HOME/progress.png" "$column" "$row") == "0 0 0" ]] ||
      fail "the pixel at $column,$row right of half the width is $(pixel "$HOME/progress.png" "$column" "$row")"
  done
done
[[ $(pixel "$HOME/progress.png" $((x + w * 3 / 4)) $((y + 2))) == "0 0 0" ]] || fail "the bar is more than 2 px high"

type_line "exit 3"
wait_state /windows/0/tabs/0/panes/0/childExited/level error
# Past its slide from the bottom.
sleep 0.6
shot exited
read -r r g b <<<"$(pixel "$HOME/exited.png" $((x + 3)) $((y + h - 3)))"
((r >= 110 && r <= 140 && g <= 50 && b <= 50)) ||
  fail "the bottom of the pane is $r,$g,$b, not the error's red at half strength over black"
stop_vorlix
