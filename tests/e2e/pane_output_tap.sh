# A reader of the focused pane's raw output gets exactly the bytes its shell
# printed, escape sequences and all; the pane's record holds the working
# directory the shell reported and the pane's identifier, and a pane
# restored from a record takes the focused one's place.
source "$(dirname "$0")/lib.sh"

# The bytes as one line of hex pairs.
hex() { od -An -v -tx1 | tr -s ' \n' '  '; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt

control '{"cmd":"tap","action":"start"}' >/dev/null || fail "cannot start the tap"
type_line "printf 'A\\033[1mB\\033[0m\\n'"
wait_row AB
bytes=$(control '{"cmd":"tap","action":"read"}' --get /bytes) || fail "cannot read the tap"
received=$(base64 -d <<<"$bytes" | hex)
printed=$(printf 'A\033[1mB\033[0m\r\n' | hex)
[[ "$received" == *"$printed"* ]] || fail "the tap's bytes $received do not hold $printed"
again=$(control '{"cmd":"tap","action":"read"}' --get /bytes) || fail "cannot read the tap again"
[[ -z "$again" ]] || fail "a second read gave $(base64 -d <<<"$again" | hex) again"

type_line "printf '\\033]7;file://%s/tmp\\007' \"\$(hostname)\""
wait_state /windows/0/tabs/0/panes/0/pwd /tmp
record_pwd=$(control '{"cmd":"pane-record"}' --get /record/pwd) || fail "no pane record"
[[ "$record_pwd" == /tmp ]] || fail "the record's pwd is '$record_pwd', not /tmp"
record_uuid=$(control '{"cmd":"pane-record"}' --get /record/uuid)
pane_id=$(pane /id)
[[ "$record_uuid" == "$pane_id" ]] || fail "the record's uuid is '$record_uuid', not the pane's $pane_id"

# A pane restored from a record takes the focused one's place: it has the
# record's identifier, starts in its folder and keeps the user's title
# against the one its shell sets.
restored_id=2F1D6A52-8C3B-4E7A-9D10-5B6C7D8E9F01
control "{\"cmd\":\"restore-pane\",\"record\":{\"pwd\":\"/tmp\",\"uuid\":\"$restored_id\",\"title\":\"mine\",\"isUserSetTitle\":true}}" >/dev/null ||
  fail "cannot restore a pane"
wait_state /windows/0/tabs/0/panes/0/id "$restored_id"
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
type_line "pwd"
wait_row /tmp
type_line "printf '\\033]2;other\\007'"
sleep 0.5
[[ "$(pane /title)" == mine ]] || fail "the restored pane's title is '$(pane /title)', not mine"
stop_vorlix
