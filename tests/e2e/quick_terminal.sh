#!/usr/bin/env bash
# e2e-screen: 1600x1000
# The quick terminal drops down by its key binding. Each position with its
# size rests where it should, in "state" and on the X server: top with no
# size at (0, 0, 1600, 400), left with "50%,1000px" at (0, 0, 800, 1000),
# bottom with "25%" at (0, 750, 1600, 250) and center at (400, 300, 800,
# 400). Then, at the top: its shell has NIMBREL_QUICK_TERMINAL=1, the
# binding hides it again, focusing the main window hides it, a resized
# height comes back after a hide and a show, and `exit` in its only pane
# hides it, the next toggle starting a fresh pane. No run restores the one
# before: a remembered frame would stand for the configured size. SHOT=path
# writes a PNG of the quick terminal.
source "$(dirname "$0")/lib.sh"

role=com.tobrennik.nimbrel.quickTerminal
toggle=ctrl+alt+t

configure() {
  cat >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel" <<CONFIG
command = /bin/sh
cursor-style-blink = false
keybind = $toggle=toggle_quick_terminal
window-save-state = never
$1
CONFIG
}

# The visible window whose X role is the quick terminal's.
quick_window() {
  local window
  for window in $(xdotool search --onlyvisible --class vorlix 2>/dev/null); do
    xprop -id "$window" WM_WINDOW_ROLE 2>/dev/null | grep -qF "\"$role\"" && { echo "$window"; return; }
  done
  return 0
}

# The X window's geometry as [x,y,width,height].
x_frame() {
  local X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  echo "[$X,$Y,$WIDTH,$HEIGHT]"
}

# Its frame in "state" and on the X server, once it rests.
expect_frame() {
  local frame=$1 window
  wait_state /quickTerminal/frame "$frame"
  wait_for "no visible window of the role $role" test -n "$(quick_window)"
  window=$(quick_window)
  wait_for "the X window is at $(x_frame "$window"), not $frame" test "$(x_frame "$window")" == "$frame"
}

start_main() {
  start_vorlix
  wait_state /windows/0/tabs/0/panes/0/focused true
  wait_prompt
  main=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
  xdotool windowfocus --sync "$main"
}

# Shown from the main window, resting, with the keyboard. The desktop has
# no window manager to give the main window the keyboard back after a hide.
show() {
  xdotool windowfocus --sync "$main"
  xdotool key "$toggle"
  wait_state /quickTerminal/visible true
  expect_frame "$1"
  wait_for "the quick terminal has no keyboard focus" test "$(xdotool getwindowfocus)" == "$(quick_window)"
}

hide() {
  xdotool key "$toggle"
  wait_state /quickTerminal/visible false
  wait_state /quickTerminal/frame null
}

for case in "top||[0,0,1600,400]" "left|quick-terminal-size = 50%,1000px|[0,0,800,1000]" \
  "bottom|quick-terminal-size = 25%|[0,750,1600,250]" "center||[400,300,800,400]"; do
  IFS='|' read -r position size frame <<<"$case"
  configure "quick-terminal-position = $position"$'\n'"$size"
  start_main
  [[ "$(control '{"cmd":"state"}' --get /state/quickTerminal)" == null ]] || fail "a quick terminal before the first toggle"
  show "$frame"
  stop_vorlix
done

configure "quick-terminal-position = top"
start_main
show "[0,0,1600,400]"
first=$(control '{"cmd":"state"}' --get /state/quickTerminal/panes/0)
wait_prompt
type_line 'echo QT=$NIMBREL_QUICK_TERMINAL'
wait_row "QT=1"
if [[ -n "${SHOT:-}" ]]; then
  grab_settled "$SHOT"
fi

# The binding again, from its own pane.
hide
[[ -z "$(quick_window)" ]] || fail "the quick terminal's window is still shown"

# The keyboard going to the main window.
show "[0,0,1600,400]"
xdotool windowfocus --sync "$main"
wait_state /quickTerminal/visible false

# A height set by a resize survives a hide and a show.
show "[0,0,1600,400]"
xdotool windowsize "$(quick_window)" 1600 600
wait_state /quickTerminal/frame "[0,0,1600,600]"
hide
show "[0,0,1600,600]"

# Its last shell ends: it hides, and the next toggle starts a fresh pane.
wait_prompt
type_line exit
wait_state /quickTerminal/visible false
wait_state /quickTerminal/panes '[]'
show "[0,0,1600,600]"
wait_for "no fresh pane" test "$(control '{"cmd":"state"}' --get /state/quickTerminal/panes | jq length)" == 1
fresh=$(control '{"cmd":"state"}' --get /state/quickTerminal/panes/0)
[[ "$fresh" != "$first" ]] || fail "the pane after exit is the first one again"
wait_prompt
type_line 'echo QT=$NIMBREL_QUICK_TERMINAL'
wait_row "QT=1"
stop_vorlix
