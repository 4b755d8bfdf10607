# Every pane's shell learns the pane's id and the way back to the
# application: VORLIX_SURFACE_ID is the id the "state" read-out gives the
# pane, VORLIX_SHELL_INTEGRATION is 1, VORLIX_SOCKET_PATH is the socket the
# application holds in its data folder, VORLIX_SOCKET_TOKEN is 64 lower-case
# hex digits, one for both panes of a split, and VORLIX_BIN is the
# application. A title written through the pane harness shows in the pane's
# "manifest" and is recorded with the pane and its window's focused pane.
# SHOT, when set, names a file for a grab of the two panes.
source "$(dirname "$0")/lib.sh"

config=$XDG_CONFIG_HOME/nimbrel/config.nimbrel
printf '%s\n' "$(<"$config")" "keybind = alt+r=new_split:right" >"$config"
panes() { control "$(jq -c '{cmd: "panes"} + .' <<<"$1")" --get /reply; }
tab() { control '{"cmd":"state"}' --get "/state/windows/0/tabs/0$1"; }
# The last row of the pane's text that matches the extended expression, in $row.
row_matching() { row=$(control '{"cmd":"text"}' --get /text | grep -xE "$1" | tail -n 1); }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
first=$(tab /panes/0/id)
type_line 'echo "[$VORLIX_SURFACE_ID|$VORLIX_SHELL_INTEGRATION]"'
wait_row "[$first|1]"
type_line 'echo "<$VORLIX_SOCKET_PATH>"'
wait_for "no socket path row" row_matching '<.*>'
socket=${row:1:-1}
[[ "$socket" == "$XDG_DATA_HOME/vorlix/"*.sock ]] || fail "the socket $socket is not in the data folder"
[[ -S "$socket" ]] || fail "nothing listens at $socket"
type_line 'echo "{$VORLIX_SOCKET_TOKEN}"'
wait_for "no token of 64 lower-case hex digits" row_matching '\{[0-9a-f]{64}\}'
token=${row:1:-1}
type_line '[ "$VORLIX_BIN" -ef "'"$VORLIX"'" ] && echo bin-ok'
wait_row bin-ok

[[ "$(panes "{\"op\":\"write\",\"pane\":\"$first\",\"entries\":[[\"title\",\"e2e\"]]}" | jq -c .)" == '{"ok":true}' ]] ||
  fail "the title is not written"
[[ "$(tab /panes/0/manifest | jq -c '{surface_id, metadata, metadata_sources}')" == \
  "{\"surface_id\":\"$first\",\"metadata\":{\"title\":\"e2e\"},\"metadata_sources\":{\"title\":\"explicit\"}}" ]] ||
  fail "the pane's manifest is $(tab /panes/0/manifest)"
[[ "$(panes '{"op":"events"}' | jq -cS '.events | map(select(.type == "metadata.changed"))')" == \
  "[{\"payload\":{\"key\":\"title\",\"source\":\"explicit\",\"value\":\"e2e\"},\"refs\":{\"surface\":\"$first\",\"tab\":\"$first\"},\"type\":\"metadata.changed\"}]" ]] ||
  fail "the events are $(panes '{"op":"events"}')"

focus_window
xdotool key alt+r
wait_for "no second pane" test "$(tab /panes | jq length)" = 2
second=$(tab /focusedPane)
[[ "$second" != "$first" ]] || fail "the new pane has no focus"
# The tab's activity follows every pane's manifest, so the new pane has an
# empty one of its own.
[[ "$(tab /panes/1/manifest | jq -c '{surface_id, metadata, metadata_sources}')" == \
  "{\"surface_id\":\"$second\",\"metadata\":{},\"metadata_sources\":{}}" ]] ||
  fail "the new pane's manifest is $(tab /panes/1/manifest)"
wait_prompt
type_line 'echo "[$VORLIX_SURFACE_ID|$VORLIX_SHELL_INTEGRATION]"'
wait_row "[$second|1]"
type_line '[ "$VORLIX_SOCKET_TOKEN" = "'"$token"'" ] && echo same-token'
wait_row same-token
[[ -z "${SHOT:-}" ]] || grab_settled "$SHOT"
stop_vorlix
