# At rest a pane draws nothing: with a steady cursor no frame comes in three
# seconds, and with a blinking one a frame only for each flip of the blink
# (every 0.6 s). A key typed at rest is on the screen at once, in one frame.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
frames() { pane /frames; }
# The frames the pane draws in SECONDS at rest.
frames_in() {
  local before
  before=$(frames)
  sleep "$1"
  echo $(($(frames) - before))
}

# Starts the application, its cursor blinking or not (true or false), and
# sets drawn to the frames its focused pane at its prompt draws in three
# seconds.
frames_at_rest() {
  printf 'command = /bin/sh\ncursor-style-blink = %s\n' "$1" >"$config"
  start_vorlix
  wait_state /windows/0/tabs/0/panes/0/focused true
  focus_window
  wait_prompt
  sleep 1
  drawn=$(frames_in 3)
}

frames_at_rest false
((drawn == 0)) || fail "a pane at rest with a steady cursor drew $drawn frames in 3s"

# A key typed at rest is on the screen in one frame: its own wakeup, before
# the echo comes, has nothing new to draw and leaves the echo to be drawn
# at once.
prompt=$(control '{"cmd":"text"}' --get /text | tail -n 1)
before=$(frames)
xdotool key z
wait_row "$prompt z"
sleep 0.5
typed=$(($(frames) - before))
((typed == 1)) || fail "a key typed at rest drew $typed frames, not one"
xdotool key BackSpace
wait_prompt

# The display's clock sleeps at rest: the typed line's frames still come.
before=$(frames)
type_line "echo hi"
wait_row hi
wait_for "no frame for the typed line" eval '(($(frames) > before))'
grab_settled "$HOME/typed.png"
check_echo_glyphs "$HOME/typed.png"
stop_vorlix

frames_at_rest true
((drawn >= 3 && drawn <= 7)) || fail "a blinking cursor drew $drawn frames in 3s, not one a flip"
stop_vorlix
