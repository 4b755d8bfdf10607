# A pane in a background tab draws nothing while it is hidden, yet its
# terminal takes the output that comes meanwhile; brought to the front
# again, the pane's first frame already shows that output. HIDDEN_SHOT,
# when set, names a file for the grab of that frame.
source "$(dirname "$0")/lib.sh"

printf 'command = /bin/sh\ncursor-style-blink = false\n' >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
state() { control '{"cmd":"state"}' --get "/state$1"; }
# The frames the core read back for the first tab's pane.
presented() { state /windows/0/tabs/0/panes/0/presented; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
focus_window
wait_prompt
first_pane=$(state /windows/0/tabs/0/panes/0/id)
hidden_text() { control "{\"cmd\":\"text\",\"pane\":\"$first_pane\"}" --get /text; }

# The output comes a few seconds after the tab went to the back.
type_line "sleep 3; echo hi"
control '{"cmd":"perform","action":"newWindowForTab:"}' >/dev/null || fail "the new-tab action fails"
wait_state /windows/0/tabs/1/panes/0/focused true
wait_state /windows/0/tabs/0/frontTab false
# A frame drawn before the tab went back may still reach it.
sleep 0.5
hidden_at=$(presented)
! hidden_text | grep -qxF hi || fail "the output came before the pane was hidden"
wait_for "no row hi in the hidden pane's terminal" eval 'hidden_text | grep -qxF hi'
sleep 0.5
(($(presented) == hidden_at)) || fail "the hidden pane drew $(($(presented) - hidden_at)) frames"

focus_window
xdotool key alt+1
wait_state /windows/0/tabs/0/frontTab true
wait_state /windows/0/tabs/0/panes/0/focused true
wait_for "no frame once the pane is shown" eval '(($(presented) > hidden_at))'
grab "$HOME/shown.png"
check_echo_glyphs "$HOME/shown.png"
[[ -z "${HIDDEN_SHOT:-}" ]] || cp "$HOME/shown.png" "$HIDDEN_SHOT"
stop_vorlix
