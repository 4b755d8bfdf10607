# A new pane reads what the core reported of it, nothing yet: no bell, a
# healthy renderer, no progress, key tables, key sequence, search, exited
# child or hovered link, and not read-only. Untitled, it takes the
# placeholder title half a second after it was made.
source "$(dirname "$0")/lib.sh"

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
stop_vorlix
