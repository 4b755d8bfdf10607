# A bash user whose ~/.bashrc lacks the integration lines is offered them in
# a sheet on the first terminal window that becomes key; Escape answers
# "Not now", which puts the offer off for 7 days in defaults.json, and a
# second window of the same run is offered nothing. SHOT, when set, names a
# file for a grab of the window with the sheet up.
source "$(dirname "$0")/lib.sh"

state() { control '{"cmd":"state"}' --get "/state$1"; }
config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' "$(<"$config")" "keybind = ctrl+shift+n=new_window" >"$config"
printf "PS1='\\\\$ '\n" >"$HOME/.bashrc"
export SHELL=/bin/bash
defaults=$XDG_CONFIG_HOME/vorlix/defaults.json

start_vorlix
# The sheet comes a turn after the window becomes key, and takes the focus.
wait_state /windows/0/visible true
offered() { [[ $(state /windows/0/tabs/0/alert/message 2>/dev/null) == "Install shell integration for bash?" ]]; }
wait_for "no offer on the first window" offered
buttons=$(state /windows/0/tabs/0/alert | jq -c .buttons)
[[ $buttons == '["Install","Not now","Don'"'"'t ask again"]' ]] || fail "the offer's buttons are $buttons"
if [[ -n "${SHOT:-}" ]]; then
  sleep 0.5
  grab "$SHOT"
fi

asked_at=$(date +%s)
sheet=$(xdotool search --sync --onlyvisible --class vorlix | tail -n 1)
sheet_pause
xdotool windowfocus --sync "$sheet" key Escape
wait_state /windows/0/tabs/0/alert null
snoozed_until() { jq -e '.["vorlix.shellIntegration.snoozeUntil"] // empty' "$defaults" 2>/dev/null; }
wait_for "no snooze in $defaults" eval "snoozed_until >/dev/null"
until_seconds=$(snoozed_until)
ahead=$(jq -n "$until_seconds - $asked_at")
jq -en "$ahead > 604795 and $ahead < 604815" >/dev/null || fail "the offer is put off by ${ahead}s, not a week"
[[ ! -s "$HOME/.bashrc" ]] || ! grep -q "VORLIX-shell-integration" "$HOME/.bashrc" || fail "Escape installed the lines"

focus_window
xdotool key ctrl+shift+n
wait_state /windows/1/tabs/0/panes/0/focused true
sleep 1
[[ $(state /windows/1/tabs/0/alert) == null ]] || fail "the second window was offered: $(state /windows/1/tabs/0/alert)"
[[ $(state /windows/0/tabs/0/alert) == null ]] || fail "the first window was offered again"
stop_vorlix
