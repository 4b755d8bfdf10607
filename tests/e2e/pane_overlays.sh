# A pane's overlays over a black terminal, read from the window's grab and
# the pane's "overlays": after the bell, a yellow border 3 px inside the
# pane's edge at half strength; in read-only mode the badge in the top-right
# corner, whose click opens the explanation whose default button (Return)
# leaves the mode; and while a key sequence is pending, the key state
# capsule, gone once the sequence ends. OVERLAYS_SHOT, when set, names a
# file for a grab of the window with the bell border.
source "$(dirname "$0")/lib.sh"

printf 'background = 000000\nkeybind = ctrl+a>x=reset\nkeybind = ctrl+shift+r=toggle_readonly\n' \
  >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window
wait_state /windows/0/tabs/0/panes/0/overlays '["terminal"]'

has_overlay() { pane /overlays | jq -e --arg name "$1" 'index($name) != null' >/dev/null; }

wait_overlay() {
  local name=$1 want=$2 deadline=$((SECONDS + 10))
  until { has_overlay "$name" && [[ $want == shown ]]; } || { ! has_overlay "$name" && [[ $want == gone ]]; }; do
    ((SECONDS < deadline)) || fail "the overlay $name is not $want: $(pane /overlays)"
    sleep 0.1
  done
}

# The colour at (X, Y) of the grab FILE as three decimal numbers.
pixel() {
  local hex
  hex=$("$PNG_REGION" "$1" "$2" "$3" 1 1 | awk '{ print $3 }')
  printf '%d %d %d\n' "0x${hex:1:2}" "0x${hex:3:2}" "0x${hex:5:2}"
}

control "{\"cmd\":\"type\",\"text\":\"printf '\\\\a'\\r\"}" >/dev/null || fail "cannot type the bell"
wait_state /windows/0/tabs/0/panes/0/bell true
wait_overlay bellBorder shown
# Past its fade of 0.3 s, and with the scroller over the right edge gone.
sleep 0.6
wait_state /windows/0/tabs/0/panes/0/scroller/visible false
read -r x y w h <<<"$(json_numbers "$(pane /rect)")"
grab "$HOME/bell.png"
[[ -z "${OVERLAYS_SHOT:-}" ]] || cp "$HOME/bell.png" "$OVERLAYS_SHOT"
for point in "$((x + 1)) $((y + 1))" "$((x + w - 2)) $((y + h / 2))" "$((x + w / 2)) $((y + h - 2))"; do
  read -r r g b <<<"$(pixel "$HOME/bell.png" $point)"
  ((r >= 122 && r <= 134 && g >= 96 && g <= 108 && b <= 6)) ||
    fail "the pixel at $point inside the pane's edge is $r,$g,$b, not the bell's 128,102,0"
done

xdotool key ctrl+shift+r
wait_state /windows/0/tabs/0/panes/0/readonly true
wait_overlay readonlyBadge shown
window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
# Inside the badge: 8 px from the pane's top and right edges.
xdotool mousemove --window "$window" $((x + w - 8 - 12)) $((y + 8 + 8)) click 1
sleep 0.5
# Return goes to the explanation's Disable; a pane in read-only mode would
# take nothing.
xdotool key Return
wait_state /windows/0/tabs/0/panes/0/readonly false
wait_overlay readonlyBadge gone

xdotool key ctrl+a
wait_overlay keyStateIndicator shown
[[ $(pane /keySequence) == 1 ]] || fail "the pending sequence is $(pane /keySequence) keys, not 1"
xdotool key x
wait_overlay keyStateIndicator gone
stop_vorlix
