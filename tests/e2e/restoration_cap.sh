# A restoration.json of 200 saved windows, each with a pane of its own,
# brings back 20 of them at the launch, the cap, and the quit writes all 200
# back: the 180 held back stay saved for a later launch, none lost.
source "$(dirname "$0")/lib.sh"

restoration_file() { find "$XDG_DATA_HOME" -name restoration.json | head -n 1; }

# The ids the saved windows hold (their panes' and the windows' own),
# sorted, one a line.
saved_ids() {
  python3 -c '
import json, re, sys
text = json.dumps(json.load(open(sys.argv[1]))["windows"])
print("\n".join(sorted(set(re.findall(r"[0-9A-F]{8}(?:-[0-9A-F]{4}){3}-[0-9A-F]{12}", text)))))
' "$1"
}

window_count() { control '{"cmd":"state"}' --get /state/windows | jq length; }

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
stop_vorlix

# The one saved window, made 200 with new ids for each copy's panes.
file=$(restoration_file)
python3 - "$file" 200 <<'SCRIPT'
import json, re, sys, uuid
path, count = sys.argv[1], int(sys.argv[2])
saved = json.load(open(path))
template = json.dumps(saved["windows"][0])
ids = set(re.findall(r"[0-9A-F]{8}(?:-[0-9A-F]{4}){3}-[0-9A-F]{12}", template))
assert ids, "the saved window names no pane"
windows = []
for _ in range(count):
    text = template
    for old in ids:
        text = text.replace(old, str(uuid.uuid4()).upper())
    windows.append(json.loads(text))
saved["windows"] = windows
json.dump(saved, open(path, "w"))
SCRIPT
saved_before=$(saved_ids "$file")
(($(wc -l <<<"$saved_before") >= 200)) || fail "the generated file holds $(wc -l <<<"$saved_before") ids"

start=$SECONDS
start_vorlix
wait_for "not 20 windows" eval '[[ $(window_count) == 20 ]]'
sleep 1
[[ $(window_count) == 20 ]] || fail "$(window_count) windows came back, not the cap of 20"
((SECONDS - start < 60)) || fail "bringing back 20 windows took $((SECONDS - start))s"
stop_vorlix

file=$(restoration_file)
[[ $(jq '.windows | length' "$file") == 200 ]] || fail "the quit saved $(jq '.windows | length' "$file") windows"
[[ "$(saved_ids "$file")" == "$saved_before" ]] || fail "the quit saved other windows than the 200 restored and held back"
echo "ok"
