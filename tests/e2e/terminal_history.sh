# Terminal history turned on in the stored settings before the start: the
# application prunes the day folders older than the stored 30 days at once
# (other entries of the folder stay), records what the pane of a tab of a
# project prints into today's file, whose header names the project, its
# folder, the tab and the pane, and the history tool finds the printed line
# there and reads it back by its line number, also after the quit's flush. HISTORY_SHOT, when set,
# names a file for a grab of the window.
source "$(dirname "$0")/lib.sh"

: "${VORLIX_HISTORY:=$e2e_root/build/tests/tools/vorlix-history}"
web_id=0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6
root=$XDG_DATA_HOME/vorlix/terminal-history
mkdir -p "$HOME/code/web" "$XDG_CONFIG_HOME/vorlix" "$root/2020-01-01" "$root/notes"
printf 'old\n' >"$root/2020-01-01/old.log"
projects=$(jq -cn --arg folder "$HOME/code/web" --arg id "$web_id" \
  '[{id: ($id | ascii_downcase), name: "Web App", folderPath: $folder, hiddenFromRail: false, isDefault: false}]')
jq -n --arg data "$(printf '%s' "$projects" | base64 -w0)" --arg current "$web_id" \
  '{"vorlix.sidebar.projects": {"$data": $data}, "vorlix.sidebar.currentProjectId": $current,
    "vorlix.terminalHistory.mode": "local", "vorlix.terminalHistory.retentionDays": 30}' \
  >"$XDG_CONFIG_HOME/vorlix/defaults.json"

history_tool() { "$VORLIX_HISTORY" "$@" --root "$root"; }
found() { [[ "$(history_tool search --query "$1" --count)" -ge "$2" ]]; }
wait_found() {
  local deadline=$((SECONDS + 60))
  until found "$1" "$2"; do
    ((SECONDS < deadline)) || fail "terminal history holds no '$1' after 60s"
    sleep 0.5
  done
}

start_vorlix
wait_state /windows/0/visible true
wait_state /terminalHistory/mode local
wait_state /terminalHistory/retentionDays 30
wait_state /terminalHistory/recording true
[[ "$(control '{"cmd":"state"}' --get /state/terminalHistory/root)" == "$root" ]] ||
  fail "the history folder is not $root"
wait_for "the day folder of 2020-01-01 is still there" test ! -e "$root/2020-01-01"
[[ -d "$root/notes" ]] || fail "the folder notes was pruned"
wait_prompt
# The first tab moved into the project; a new tab beside it belongs to it
# from its start.
move='{"cmd":"perform","action":"moveTabToProjectFromContextMenu:","represented":"'$web_id'"}'
reply=$(control "$move") || fail "the move to the project fails: $reply"
wait_state /windows/0/tabs/0/projectId "$web_id"
reply=$(control '{"cmd":"perform","action":"newWindowForTab:"}') || fail "the new-tab action fails: $reply"
wait_state /windows/0/tabs/1/panes/0/focused true
wait_state /windows/0/tabs/1/projectId "$web_id"
wait_prompt
pane_id=$(control '{"cmd":"state"}' --get /state/windows/0/tabs/1/focusedPane)
type_line "echo history-e2e-\$((6 * 7))"
wait_row "history-e2e-42"
# The typed command and its output: two lines, once the quiet pane's rows
# are written.
wait_found "history-e2e-" 2
[[ -z "${HISTORY_SHOT:-}" ]] || grab_settled "$HISTORY_SHOT"

listing=$(history_tool list --days 1 --pane "$pane_id")
[[ "$(jq -s length <<<"$listing")" == 1 ]] || fail "the pane's files of today are $listing"
[[ "$(jq -r .path <<<"$listing")" == "$(date +%F)/$pane_id.log" ]] || fail "the pane's file is $listing"
header=$(jq -c .header <<<"$listing")
[[ "$(jq -r '."Project"' <<<"$header")" == "Web App" ]] || fail "the header is $header"
[[ "$(jq -r '."Project folder"' <<<"$header")" == "$HOME/code/web" ]] || fail "the header is $header"
[[ "$(jq -r '."Pane id"' <<<"$header")" == "$pane_id" ]] || fail "the header is $header"
[[ -n "$(jq -r '."Tab" // empty' <<<"$header")" ]] || fail "the header has no tab: $header"
line=$(history_tool search --query "HISTORY-E2E-42" | jq -c '.matches[0]')
[[ "$(jq -r .text <<<"$line")" == "history-e2e-42" ]] || fail "the match is $line"
shown=$(history_tool read --path "$(jq -r .path <<<"$line")" --from "$(jq -r .line <<<"$line")" --lines 1)
[[ "$(jq -r '.lines[0]' <<<"$shown")" == "history-e2e-42" ]] || fail "the match's line reads $shown"
[[ -n "$("$VORLIX_HISTORY" title "$root/$(jq -r .path <<<"$line")")" ]] || fail "the file has no title"

type_line "echo after-\$((40 + 2))"
wait_row "after-42"
stop_vorlix
found "after-42" 1 || fail "the quit did not write the last output into the history"
