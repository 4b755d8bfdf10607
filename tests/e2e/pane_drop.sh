# Files, a web link and text dropped on the pane are typed into its shell's
# command line and nothing more: each file's path is one word of the shell
# however odd its name, the paths one space apart, and nothing runs before
# Return. With Alt held a path is typed as an agent's file reference.
# DROP_SHOT, when set, names a file for a grab of the window once the paths
# are typed, the pointer near the top of the pane.
source "$(dirname "$0")/lib.sh"

# In the home, which goes with the run: the application's start sets the
# script's exit trap anew.
dir=$(mktemp -d "$HOME/dXXXX")
names=("a/b c(1).txt" "it's" '$HOME' "x&y;z" 'back\slash' "q?*" "!bang" $'tab\there')
mkdir "$dir/a"
paths=()
for name in "${names[@]}"; do
  : >"$dir/$name"
  paths+=("$dir/$name")
done

# The file URLs of paths, as a JSON list: each part of the path encoded.
file_urls() {
  jq -cn '$ARGS.positional | map("file://" + (split("/") | map(@uri) | join("/")))' --args "$@"
}
drop() {
  local answer
  answer=$(control "{\"cmd\":\"drop\",$1}") || fail "cannot drop $1"
  [[ $(jq -c '[.accepted, .dropped]' <<<"$answer") == '[true,true]' ]] || fail "the pane refused $1: $answer"
}
type_text() { control "{\"cmd\":\"type\",\"text\":$(jq -Rn --arg text "$1" '$text')}" >/dev/null || fail "cannot type $1"; }
last_row() { control '{"cmd":"text"}' --get /text | tail -n 1; }
wait_last_row() {
  local deadline=$((SECONDS + 10)) row=
  until row=$(last_row) && [[ "$row" == "$1" ]]; do
    ((SECONDS < deadline)) || fail "the last row is '$row', not '$1'"
    sleep 0.1
  done
}

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
# "#" for root.
prompt=$(last_row)

out=$dir/listed
type_text "ls -d >$out "
drop "\"urls\":$(file_urls "${paths[@]}")"
# Typed, not run: the shell has not made the file of its output.
deadline=$((SECONDS + 10))
until control '{"cmd":"text"}' --get /text | tr -d '\n' | grep -qF -- "back\\\\slash $dir/q\\?\\*"; do
  ((SECONDS < deadline)) || fail "the paths were not typed: $(control '{"cmd":"text"}' --get /text)"
  sleep 0.1
done
window=$(xdotool search --onlyvisible --class vorlix | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r pane_x pane_y pane_w _ <<<"$(json_numbers "$(pane /rect)")"
xdotool mousemove --sync $((X + pane_x + pane_w / 2 + 120)) $((Y + pane_y + 30))
sleep 0.5
[[ ! -e "$out" ]] || fail "the dropped paths ran before Return"
[[ -z "${DROP_SHOT:-}" ]] || grab "$DROP_SHOT"
type_text $'\r'
wait_prompt
[[ -s "$out" ]] || fail "ls listed nothing"
listed=$(sort "$out")
expected=$(printf '%s\n' "${paths[@]}" | sort)
[[ "$listed" == "$expected" ]] || fail "ls listed"$'\n'"$listed"$'\n'"not"$'\n'"$expected"

drop "\"urls\":$(file_urls "$dir/a/b c(1).txt"),\"alt\":true"
wait_last_row "$prompt @$dir/a/b\\ c(1).txt"
type_text $'\r'
wait_prompt

drop '"urls":["https://example.com/a?b=1&c=2#top"]'
wait_last_row "$prompt "'https://example.com/a\?b=1\&c=2\#top'
type_text $'\r'
wait_prompt

drop '"text":"echo dropped $((6 * 7))"'
wait_last_row "$prompt "'echo dropped $((6 * 7))'
type_text $'\r'
wait_row "dropped 42"
wait_prompt

answer=$(control '{"cmd":"drop"}') || fail "cannot drop nothing"
[[ $(jq -c '[.accepted, .dropped]' <<<"$answer") == '[false,false]' ]] || fail "the pane took an empty drop: $answer"

stop_vorlix
