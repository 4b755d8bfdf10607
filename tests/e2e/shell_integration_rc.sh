# A bash the pane's own injection never reaches (the configuration turns it
# off) integrates through the lines the shell-integration installer adds to
# ~/.bashrc, with no OSC typed by hand: `false` shows the exit chip "1",
# `cd /tmp` makes the pane's manifest hold the derived "pwd" "/tmp", and a
# command queued while `sleep 1` runs is typed once the shell reports that
# sleep finished. SHOT, when set, names a file for a grab of the window.
source "$(dirname "$0")/lib.sh"

: "${SHELL_INTEGRATION_TOOL:=$e2e_root/build/tests/tools/vorlix-shell-integration}"
printf 'command = bash\nshell-integration = none\n' >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
# sh's prompt, which wait_prompt knows.
printf "PS1='\\\\$ '\n" >"$HOME/.bashrc"
export SHELL=/bin/bash
rc=$(SHELL=/bin/bash "$SHELL_INTEGRATION_TOOL" install) || fail "the installer failed"
[[ $rc == "$HOME/.bashrc" ]] || fail "the lines went to $rc"
grep -qxF "$(SHELL=/bin/bash "$SHELL_INTEGRATION_TOOL" sourceline)" "$rc" || fail "no source line in $rc"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

chip_labels() { pane /pills | jq -c '[.[] | select(.kind == "exitCode") | .label]'; }
type_line "false"
wait_for "no exit chip 1: $(chip_labels)" test "$(chip_labels)" = '["1"]'
[[ -z "${SHOT:-}" ]] || grab "$SHOT"

manifest_pwd() { pane /manifest | jq -c '[.metadata.pwd, .metadata_sources.pwd]'; }
type_line "cd /tmp"
wait_for "the manifest's pwd is $(manifest_pwd)" test "$(manifest_pwd)" = '["/tmp","derived"]'

wait_for "cd is not recorded" test "$(pane /records | jq length)" = 2
type_line "sleep 1"
[[ $(control '{"cmd":"queue","text":"echo queued-$((6 * 7))"}' --get /entries) == 1 ]] || fail "nothing queued"
wait_row "queued-42"
wait_for "the queued command is not recorded" test "$(pane /records | jq length)" = 4
records=$(pane /records | jq -c '[.[] | {command, exit_code, provenance}]')
[[ $records == '[{"command":"false","exit_code":1,"provenance":"human"},{"command":"cd /tmp","exit_code":0,"provenance":"human"},{"command":"sleep 1","exit_code":0,"provenance":"human"},{"command":"echo queued-$((6 * 7))","exit_code":0,"provenance":"queue"}]' ]] ||
  fail "the records are $records"
[[ $(pane /queue | jq -c .entries) == 0 ]] || fail "the queue still holds $(pane /queue)"
stop_vorlix
