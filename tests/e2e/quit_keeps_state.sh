# The real quit keeps what the user had. A project switched to just before
# File › Quit VORLIX (well within the project store's quarter-second save
# delay) is the current project of the next launch, though the quit closed
# its window. The MCP socket goes with the application, though the server
# was never exposed and no client came; the file a killed instance leaves is
# replaced at the next launch. The control socket's quit runs the same
# termination. QUIT_SHOT, when set, names a file for a grab before the quit.
source "$(dirname "$0")/lib.sh"
# The quit asks nothing: /bin/sh at its prompt counts as a running program.
printf 'window-save-state = never\nconfirm-close-surface = false\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"

default_id=00000000-0000-0000-0000-000000000001
web_id=0F3C2A4E-1B2D-4C5E-8F90-A1B2C3D4E5F6
mkdir -p "$HOME/web"
store_projects "$(jq -cn --arg folder "$HOME/web" --arg id "$web_id" \
  '[{id: ($id | ascii_downcase), name: "Web", folderPath: $folder, hiddenFromRail: false, isDefault: false}]')" \
  "$web_id"
mcp_socket=$XDG_DATA_HOME/vorlix/mcp-server.sock
stored_current() { jq -r '."vorlix.sidebar.currentProjectId" // "none"' "$XDG_CONFIG_HOME/vorlix/defaults.json"; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
wait_state /currentProjectId "$web_id"
wait_state /instance/lockBound true
[[ -S "$mcp_socket" ]] || fail "no MCP socket at $mcp_socket: $(ls -la "$XDG_DATA_HOME/vorlix")"
[[ -z "${QUIT_SHOT:-}" ]] || grab_settled "$QUIT_SHOT"

reply=$(control "{\"cmd\":\"open-project\",\"projectId\":\"$default_id\",\"in\":\"switch\"}")
[[ "$reply" == '{"ok":true,"opened":true}' ]] || fail "switching to the project answers $reply"
# The menu command answers as the application ends.
control '{"cmd":"menu","path":["File","Quit VORLIX"]}' >/dev/null 2>&1 &
wait_exit 10
[[ "$(stored_current)" == "$default_id" ]] || fail "the stored current project is $(stored_current), not $default_id"
[[ ! -e "$mcp_socket" ]] || fail "the MCP socket $mcp_socket is left behind"

start_vorlix
wait_state /currentProjectId "$default_id"
wait_state /instance/lockBound true
kill -KILL "$VORLIX_PID"
wait "$VORLIX_PID" || true
VORLIX_PID=
[[ -S "$mcp_socket" ]] || fail "the killed instance left no socket file to replace"
# The test control's socket is the test's own.
rm -f "$VORLIX_SOCKET"

start_vorlix
wait_state /instance/lockBound true
wait_state /currentProjectId "$default_id"
stop_vorlix
[[ ! -e "$mcp_socket" ]] || fail "the control socket's quit leaves the MCP socket $mcp_socket behind"
[[ "$(stored_current)" == "$default_id" ]] || fail "the control socket's quit stored the current project $(stored_current)"
