# Keys typed for the shell never answer a sheet: a bash user with a fresh
# home, typing a command and Return from the moment the window maps, has
# the command run by the shell or dropped while the offer to install the
# shell integration comes up, and ~/.bashrc stays as it was; the offer
# still shows, and a key pressed after a pause answers it. SHOT, when set,
# names a file for a grab of the window with the offer up.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
export SHELL=/bin/bash
printf 'command = /bin/bash --norc --noprofile\n' >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
marker=$HOME/typed-for-the-shell

VORLIX_TEST_CONTROL=$VORLIX_SOCKET "$VORLIX" &
VORLIX_PID=$!
trap '[[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT
window=$(xdotool search --sync --onlyvisible --class vorlix | head -n 1)
# Typed into whatever has the keys, a key each 12 ms, while the window
# starts its pane and the offer comes up.
xdotool type --window "$window" --delay 12 "touch $marker"
xdotool key --window "$window" Return
xdotool type --delay 12 "echo again"
xdotool key Return space Return
control '{"cmd":"ping"}' --wait 60 >/dev/null || fail "the application does not answer"

offered() { [[ $(state /windows/0/tabs/0/alert/message 2>/dev/null) == "Install shell integration for bash?" ]]; }
answered() { [[ -e "$HOME/.bashrc" ]]; }
wait_for "no offer on the first window" eval "offered || answered"
sleep 1
! answered || fail "keys typed for the shell answered the offer: ~/.bashrc holds $(cat "$HOME/.bashrc")"
offered || fail "the offer went without an answer: $(state /windows/0/tabs/0/alert)"
[[ -z "${SHOT:-}" ]] || grab "$SHOT"

# The user's answer, after a look at the sheet: Escape puts it off.
sheet=$(xdotool search --sync --onlyvisible --class vorlix | tail -n 1)
sheet_pause
xdotool windowfocus --sync "$sheet" key Escape
wait_state /windows/0/tabs/0/alert null
[[ ! -e "$HOME/.bashrc" ]] || fail "Escape installed the lines"
stop_vorlix
