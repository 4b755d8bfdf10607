# e2e-screen: 1440x900
# The wake window: a 320 by 80 panel 20 pixels from the screen's right and
# top edges that says it is listening, floats above the terminal without
# taking the keyboard from it, moves with a drag of its background, and
# closes once the voice state returns to idle after a recording, or turns
# out denied after the state it opened on. Voice input comes later; the
# test control opens the panel as the voice controller will and sets the
# controller's state. SHOT, when set, names a file for a grab of the
# screen with the panel open.
source "$(dirname "$0")/lib.sh"

wake() { control '{"cmd":"state"}' --get "/state/wakeWindow$1"; }
voice() { control "{\"cmd\":\"voice-state\",\"state\":\"$1\"}" >/dev/null || fail "voice state $1 refused"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
[[ "$(wake /open)" == false ]] || fail "a wake window before any was opened"

# Opened while voice input is idle: a recording, then idle, closes it.
voice idle
focus_window
control '{"cmd":"wake-window"}' >/dev/null || fail "no wake window"
wait_state /wakeWindow/open true
[[ "$(wake /frame | jq -c .)" == "[1100,20,320,80]" ]] || fail "the panel's frame is $(wake /frame | jq -c .)"
[[ "$(wake /label)" == 'Listening… (say a command, e.g. "run the tests")' ]] || fail "the panel says $(wake /label)"
# The keyboard stays with the pane.
type_line "echo still typing"
wait_row "still typing"
lint_clean "the window with the wake panel open"
[[ -z "${SHOT:-}" ]] || {
  sleep 0.5
  control "{\"cmd\":\"grab\",\"path\":\"$(realpath -m "$SHOT")\",\"screen\":true}" >/dev/null || fail "no grab"
}
# A drag of its background moves it.
xdotool mousemove --sync 1200 30 mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove --sync $((1200 - step * 20)) $((30 + step * 20)); sleep 0.05; done
xdotool mouseup 1
wait_for "the panel moved by the drag" test "$(wake /frame | jq -c .)" == "[1000,120,320,80]"
voice recording
sleep 0.3
[[ "$(wake /open)" == true ]] || fail "the panel closed when the recording started"
voice idle
wait_state /wakeWindow/open false
wait_state /wakeWindow/dismissals 1

# Opened over a state voice input cannot leave: it stays until the next.
voice unavailable
control '{"cmd":"wake-window"}' >/dev/null || fail "no second wake window"
wait_state /wakeWindow/open true
sleep 0.3
[[ "$(wake /open)" == true ]] || fail "the replayed state closed the panel"
control '{"cmd":"voice-state","state":"denied","message":"The microphone is off."}' >/dev/null
wait_state /wakeWindow/open false
wait_state /wakeWindow/dismissals 2
stop_vorlix
