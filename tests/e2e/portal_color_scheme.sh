# The desktop's colour scheme, as the settings portal reports it at the
# start, picks the half of "theme = light:…,dark:…" that the pane's empty
# cells show, also when the portal answers only after the pane started;
# and every later switch, either way and however many came before, shows
# in the pane a frame after the application's look follows it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pane-colour.bash"

themes=$HOME/themes
mkdir -p "$themes"
printf 'background = #d0e0f0\n' >"$themes/light"
printf 'background = #201008\n' >"$themes/dark"
# Each launch starts afresh, not with the window the last one saved.
printf 'command = /bin/sh\ntheme = light:%s,dark:%s\nwindow-save-state = never\n' "$themes/light" "$themes/dark" \
  >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
fifo=$HOME/portal.fifo
mkfifo "$fifo"
portal_pid=
trap 'exec 3>&-; [[ -z "$portal_pid" ]] || kill "$portal_pid" 2>/dev/null || true
      [[ -z "$VORLIX_PID" ]] || kill "$VORLIX_PID" 2>/dev/null || true' EXIT

# start_portal SCHEME [DELAY]: the fake portal, until fd 3 closes.
start_portal() {
  "$(dirname "$0")/fake-settings-portal.pl" "$@" <"$fifo" >"$HOME/portal.out" 2>&1 &
  portal_pid=$!
  exec 3>"$fifo"
  local deadline=$((SECONDS + 10))
  until grep -qx ready "$HOME/portal.out"; do
    ((SECONDS < deadline)) || fail "the fake portal did not start: $(cat "$HOME/portal.out")"
    sleep 0.1
  done
}

stop_portal() {
  exec 3>&-
  wait "$portal_pid" || fail "the fake portal failed: $(cat "$HOME/portal.out")"
  portal_pid=
}

for run in "1 0" "2 0" "1 3"; do
  read -r scheme delay <<<"$run"
  start_portal "$scheme" "$delay"
  start_vorlix
  wait_prompt
  if ((scheme == 1)); then wait_colour '#201008ff'; else wait_colour '#d0e0f0ff'; fi
  stop_vorlix
  stop_portal
done

# switched_to SCHEME: the portal's switch has reached the application's look
# and, a frame later, the pane.
switched_to() {
  local look=light colour='#d0e0f0ff' frames=0 got
  ((${1} == 1)) && look=dark colour='#201008ff'
  echo "$1" >&3
  wait_state /appearance/effective "$look"
  until got=$(corner_colour) && [[ "$got" == "$colour" ]]; do
    ((++frames <= 1)) || fail "a frame after the switch to $look the pane's corner is $got, not $colour"
    control '{"cmd":"wait-frame"}' >/dev/null
  done
}

start_portal 1 0
start_vorlix
wait_prompt
wait_colour '#201008ff'
for scheme in 2 1 2 1 2; do switched_to "$scheme"; done
stop_vorlix
stop_portal
