# SIGUSR2 reloads the configuration from its files: after the background
# changes in the file and the signal arrives, the process lives on, logs the
# reload once and the pane's empty cells show the new background.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pane-colour.bash"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf 'command = /bin/sh\nbackground = #102030\n' >"$config"
export VORLIX_LOG=stderr
start_vorlix 2>"$HOME/stderr"
wait_state /windows/0/visible true
wait_prompt

wait_colour '#102030ff'
printf 'command = /bin/sh\nbackground = #336699\n' >"$config"
kill -USR2 "$VORLIX_PID"
wait_colour '#336699ff'
kill -0 "$VORLIX_PID" || fail "the application ended on SIGUSR2"
lines=$(grep -c 'info (nimbrel): reloading configuration in response to SIGUSR2' "$HOME/stderr" || true)
((lines == 1)) || fail "stderr holds the reload line $lines times:"$'\n'"$(cat "$HOME/stderr")"
stop_vorlix
