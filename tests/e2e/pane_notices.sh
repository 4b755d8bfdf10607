# What the pane's program reports reaches the pane's state. A new pane has
# nothing reported yet (no bell, a healthy renderer, no progress, key
# tables, key sequence, search, exited child or hovered link, not
# read-only) and, untitled, takes the placeholder title half a second after
# it was made. Then its title, working directory, bell and progress follow
# what the program prints, and its exit leaves the pane open with the exit
# message. NOTICES_SHOT, when set, names a file for a grab of the window at
# the end.
source "$(dirname "$0")/lib.sh"

printf 'wait-after-command = true\n' >>"$XDG_CONFIG_HOME/nimbrel/config.nimbrel"
start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
wait_state /windows/0/tabs/0/panes/0/title "🐚"
for expected in bell=false healthy=true progress=null keyTables=[] keySequence=0 search=null readonly=false \
  childExited=null hoverUrl=null; do
  got=$(pane "/${expected%%=*}")
  [[ "$got" == "${expected#*=}" ]] || fail "the pane's ${expected%%=*} is '$got', not '${expected#*=}'"
done
cell_size=$(pane /cellSize)
read -r -a sizes <<<"$(json_numbers "$cell_size")"
((${#sizes[@]} == 2)) || fail "the pane's cell size is '$cell_size', not two numbers"

type_line "printf '\\033]2;hello title\\007'"
wait_state /windows/0/tabs/0/panes/0/title "hello title"

type_line "printf '\\033]7;file://%s/tmp\\007' \"\$(hostname)\""
wait_state /windows/0/tabs/0/panes/0/pwd /tmp

type_line "printf '\\a'"
wait_state /windows/0/tabs/0/panes/0/bell true

type_line "printf '\\033]9;4;1;42\\007'"
wait_state /windows/0/tabs/0/panes/0/progress '{"state":"set","progress":42}'
started=$SECONDS
wait_state /windows/0/tabs/0/panes/0/progress null 25
((SECONDS - started >= 13)) || fail "the progress went after $((SECONDS - started))s, not 15s"

type_line "sleep 1; exit 3"
wait_state /windows/0/tabs/0/panes/0/childExited \
  '{"text":"Process exited. Press any key to close the terminal.","level":"error"}' 15
! control '{"cmd":"text"}' --get /text | grep -q "Process exited" || fail "the core wrote its own exit line"
[[ -z "${NOTICES_SHOT:-}" ]] || grab "$NOTICES_SHOT"
stop_vorlix
