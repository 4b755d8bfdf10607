# The README's "What it does not do" stays true of this build: every launch
# step the application names as not in this build is either one a user
# would miss, which the README tells in the words listed here, or one of
# the application's own upkeep (no words); a step that comes into the build
# fails this script until its words go from both. The MCP socket answers
# as the README quotes it.
source "$(dirname "$0")/lib.sh"

declare -A told=(
  ["hitch monitor"]="no main-thread watchdog or hitch monitor"
  ["render pulse"]=""
  ["updater"]="It does not update itself"
  ["stale-bundle check"]="nor notice that its installed files changed"
  ["shortcut cheatsheet"]=""
  ["services provider"]="it offers the desktop no services"
  ["custom shortcuts"]="there are no custom global shortcuts"
  ["dictation hot key"]="no dictation or hands-free keys"
  ["hands-free hot key"]="no dictation or hands-free keys"
  ["MCP server over HTTP"]="there is no MCP server over HTTP"
  ["Telegram bot bridges"]="Telegram bridge"
  ["remote control"]="remote control from paired devices"
  ["session sync"]="or session sync"
  ["conversation archive index"]="conversation archive"
  ["coding-agent credentials"]="no coding-agent back ends with their credentials"
  ["agent spotlight hot key"]="no agent quick-prompt key"
  ["agent scheduler"]="schedules or watch mode"
  ["watch mode"]="schedules or watch mode"
  ["build-failure detection"]="failed builds in a pane are not noticed"
  ["workflow triggers"]="Workflows do not start from triggers"
  ["keep-awake idle mode"]="the computer is not kept awake while it idles"
  ["browser hibernation and session expiry"]="It has no web browser"
  ["Kanban reminders"]="kanban boards"
  ["project chat delivery"]="project chat"
  ["activity history"]="no activity history is recorded"
  ["OpenRouter catalogue"]="model catalogue"
  ["credits wallet"]="credits wallet"
  ["main-thread watchdog"]="no main-thread watchdog"
  ["unified-log sweep"]=""
  ["browser state pruning"]="It has no web browser"
)
# The section as one line, its words as a reader sees them.
section=$(sed -n '/^## What it does not do$/,/^## /p' "$e2e_root/README.md" | tr '\n' ' ' | tr -s ' ')

start_vorlix
wait_state /launch/deferredDone true 30
mapfile -t left_out < <(control '{"cmd":"state"}' --get /state/launch/notInBuild | jq -r '.[]')
((${#left_out[@]} > 0)) || fail "no launch step is named as left out"
for step in "${left_out[@]}"; do
  [[ -v told[$step] ]] || fail "the launch step '$step' is not in this build, and the README's list does not know it"
  [[ -z "${told[$step]}" ]] || grep -qF -- "${told[$step]}" <<<"$section" ||
    fail "the README does not tell that '$step' is not in this build: no '${told[$step]}'"
done
for step in "${!told[@]}"; do
  printf '%s\n' "${left_out[@]}" | grep -qxF -- "$step" ||
    fail "the launch step '$step' is in this build now: its words go from the README and from here"
done

wait_for "no MCP socket in $XDG_DATA_HOME/vorlix" eval 'compgen -G "$XDG_DATA_HOME/vorlix/*mcp-server*.sock" >/dev/null'
socket=$(compgen -G "$XDG_DATA_HOME/vorlix/*mcp-server*.sock" | head -n 1)
# An error is no "ok" reply: the tool then ends with status 1.
answer=$("$VORLIX_CONTROL" "$socket" '{"jsonrpc":"2.0","id":1,"method":"tools/list"}' --get /error/message || true)
[[ -n "$answer" ]] || fail "the MCP socket $socket gives no error answer"
grep -qF -- "answers every request with \"$answer\"" <<<"$section" ||
  fail "the MCP socket answers '$answer', which the README does not quote"
stop_vorlix
