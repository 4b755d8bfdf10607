# SIGUSR2 reloads the configuration from its files: after the background
# changes in the file and the signal arrives, the process lives on, logs the
# reload once and the pane's empty cells show the new background.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf 'command = /bin/sh\nbackground = #102030\n' >"$config"
export VORLIX_LOG=stderr
start_vorlix 2>"$HOME/stderr"
wait_state /windows/0/visible true
wait_prompt

# The centre of the pane's bottom-right cell, which the prompt leaves empty.
corner_colour() {
  local x y w h cell_w cell_h columns rows
  read -r x y w h <<<"$(json_numbers "$(pane /rect)")"
  read -r cell_w cell_h <<<"$(json_numbers "$(pane /cell)")"
  read -r columns rows <<<"$(json_numbers "$(pane /grid)")"
  grab "$HOME/pane.png"
  local cx=$((x + w - 1 - cell_w / 2)) cy=$((y + h - 1 - cell_h / 2))
  "$PNG_REGION" "$HOME/pane.png" "$cx" "$cy" 1 1 | awk '{ print $3 }'
}

wait_colour() {
  local want=$1 got= deadline=$((SECONDS + 10))
  until got=$(corner_colour) && [[ "$got" == "$want" ]]; do
    ((SECONDS < deadline)) || fail "the pane's corner is $got, not $want"
    control '{"cmd":"wait-frame"}' >/dev/null || true
  done
}

wait_colour '#102030ff'
printf 'command = /bin/sh\nbackground = #336699\n' >"$config"
kill -USR2 "$VORLIX_PID"
wait_colour '#336699ff'
kill -0 "$VORLIX_PID" || fail "the application ended on SIGUSR2"
lines=$(grep -c 'info (nimbrel): reloading configuration in response to SIGUSR2' "$HOME/stderr" || true)
((lines == 1)) || fail "stderr holds the reload line $lines times:"$'\n'"$(cat "$HOME/stderr")"
stop_vorlix
