# The configuration reaches the application-wide settings on each SIGUSR2
# reload: a binding gives File › New Window its shortcut, which then opens
# a window; "window-theme" turns the application's palette dark and light
# again; a key the configuration does not know is logged and shown among
# the configuration errors.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
state() { control '{"cmd":"state"}' --get "/state$1"; }
new_window_shortcut() {
  state /menus | jq -r '.[] | select(.title == "File") | .items[] | select(.title? == "New Window") | .shortcut'
}
# The cursor stays drawn, so that a grab settles.
base_config=$'command = /bin/sh\ncursor-style-blink = false\n'
# Writes the configuration, reloads it and waits until the state at
# POINTER is VALUE.
reload() {
  printf '%s%s' "$base_config" "$1" >"$config"
  kill -USR2 "$VORLIX_PID"
  wait_state "$2" "$3"
}

printf '%s' "$base_config" >"$config"
export VORLIX_LOG=stderr
start_vorlix 2>"$HOME/stderr"
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
[[ "$(state /configErrors)" == '{"errors":[],"visible":false}' ]] || fail "a clean start shows $(state /configErrors)"

reload $'keybind = super+shift+y=new_window\n' /configErrors/visible false
deadline=$((SECONDS + 10))
until [[ "$(new_window_shortcut)" == "Meta+Shift+Y" ]]; do
  ((SECONDS < deadline)) || fail "File › New Window shows '$(new_window_shortcut)'"
  sleep 0.1
done
focus_window
xdotool key super+shift+y
wait_state /windows/1/visible true

reload $'window-theme = dark\n' /appearance/effective dark
[[ "$(state /appearance/application)" == dark ]] || fail "the application's own look is $(state /appearance/application)"
lightness=$(state /appearance/paletteWindowLightness)
awk -v l="$lightness" 'BEGIN { exit !(l < 0.5) }' || fail "the dark palette's window lightness is $lightness"
focus_window
grab_settled "$HOME/config_applier_dark.png"

reload $'window-theme = light\n' /appearance/effective light
lightness=$(state /appearance/paletteWindowLightness)
awk -v l="$lightness" 'BEGIN { exit !(l > 0.5) }' || fail "the light palette's window lightness is $lightness"

reload $'no-such-key = 1\n' /configErrors/visible true
errors=$(state /configErrors/errors)
jq -e 'length == 1 and (.[0] | contains("no-such-key"))' <<<"$errors" >/dev/null || fail "the errors read $errors"
grep -q 'error (ConfigurationErrors): configuration error: .*no-such-key' "$HOME/stderr" ||
  fail "no configuration error in the log:"$'\n'"$(cat "$HOME/stderr")"
reload '' /configErrors/visible false
stop_vorlix
