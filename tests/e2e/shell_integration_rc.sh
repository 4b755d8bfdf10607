# A bash the pane's own injection never reaches (the configuration turns it
# off) integrates through the lines the shell-integration installer adds to
# ~/.bashrc, with no OSC typed by hand: `false` shows the exit chip "1",
# `cd /tmp` makes the pane's manifest hold the derived "pwd" "/tmp", and a
# command queued while `sleep 1` runs is typed once the shell reports that
# sleep finished. SHOT, when set, names a file for a grab of the window.
source "$(dirname "$0")/lib.sh"

: "${SHELL_INTEGRATION_TOOL:=$e2e_root/build/tests/tools/vorlix-shell-integration}"
printf 'command = bash\nshell-integration = none\n' >"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
# A Debian user's home: the pane's bash is a login shell, whose ~/.profile
# reads ~/.bashrc; the prompt is sh's, which wait_prompt knows.
printf '[ -n "$BASH_VERSION" ] && [ -f "$HOME/.bashrc" ] && . "$HOME/.bashrc"\n' >"$HOME/.profile"
printf "PS1='\\\\$ '\n" >"$HOME/.bashrc"
export SHELL=/bin/bash
rc=$(SHELL=/bin/bash "$SHELL_INTEGRATION_TOOL" install) || fail "the installer failed"
[[ $rc == "$HOME/.bashrc" ]] || fail "the lines went to $rc"
grep -qxF "$(SHELL=/bin/bash "$SHELL_INTEGRATION_TOOL" sourceline)" "$rc" || fail "no source line in $rc"

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

# wait_for's COMMAND is run again each time, so each reads the state anew.
chip_is_1() { [[ $(pane /pills | jq -c '[.[] | select(.kind == "exitCode") | .label]') == '["1"]' ]]; }
pwd_is_tmp() { [[ $(pane /manifest | jq -c '[.metadata.pwd, .metadata_sources.pwd]') == '["/tmp","derived"]' ]]; }
records_are() { [[ $(pane /records | jq length) == "$1" ]]; }

type_line "false"
wait_for "no exit chip 1" chip_is_1
[[ -z "${SHOT:-}" ]] || grab "$SHOT"

type_line "cd /tmp"
wait_for "no derived pwd /tmp in the manifest" pwd_is_tmp

wait_for "cd is not recorded" records_are 2
type_line "sleep 1"
[[ $(control '{"cmd":"queue","text":"echo queued-$((6 * 7))"}' --get /entries) == 1 ]] || fail "nothing queued"
wait_row "queued-42"
wait_for "the queued command is not recorded" records_are 4
# The queued command's record follows sleep's, each with its own exit code.
# The cd's own record may carry the folder before or after it: the derived
# folder arrives on a sampling tick of its own.
records=$(pane /records | jq -c '[.[] | [.exit_code, .provenance]] + [.[2:][] | .pwd]')
[[ $records == '[[1,"human"],[0,"human"],[0,"human"],[0,"queue"],"/tmp","/tmp"]' ]] ||
  fail "the records are $records"
[[ $(pane /queue | jq -c .entries) == 0 ]] || fail "the queue still holds $(pane /queue)"
stop_vorlix
