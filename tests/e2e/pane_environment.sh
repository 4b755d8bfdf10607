# The variables an outside coding agent leaves behind never reach a pane;
# the rest of the environment does.
source "$(dirname "$0")/lib.sh"

export AI_AGENT=a CLAUDECODE=1 CLAUDE_CODE_CHILD_SESSION=1 CLAUDE_CODE_ENTRYPOINT=cli CLAUDE_CODE_EXECPATH=/x
export CLAUDE_CODE_MESSAGING_SOCKET=/s CLAUDE_CODE_MESSAGING_TOKEN=t CLAUDE_CODE_SESSION_ATTENDED=1
export CLAUDE_CODE_SESSION_ID=id CLAUDE_EFFORT=high CLAUDE_PID=4242 KEEP_ME=1
export QT_QPA_PLATFORM=offscreen
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt

all='${AI_AGENT-none}|${CLAUDECODE-none}|${CLAUDE_CODE_CHILD_SESSION-none}|${CLAUDE_CODE_ENTRYPOINT-none}'
all+='|${CLAUDE_CODE_EXECPATH-none}|${CLAUDE_CODE_MESSAGING_SOCKET-none}|${CLAUDE_CODE_MESSAGING_TOKEN-none}'
all+='|${CLAUDE_CODE_SESSION_ATTENDED-none}|${CLAUDE_CODE_SESSION_ID-none}|${CLAUDE_EFFORT-none}|${CLAUDE_PID-none}'
control '{"cmd":"type","text":"echo \"[${CLAUDECODE-none}|${CLAUDE_PID-none}|${AI_AGENT-none}|${KEEP_ME-none}]\"\r"}' \
  >/dev/null || fail "cannot type the first echo"
wait_row '[none|none|none|1]'
control "{\"cmd\":\"type\",\"text\":\"echo \\\"<$all>\\\"\\r\"}" >/dev/null || fail "cannot type the second echo"
wait_row '<none|none|none|none|none|none|none|none|none|none|none>'
stop_vorlix
