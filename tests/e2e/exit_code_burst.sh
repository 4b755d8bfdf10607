# A burst of finished-command reports, as a pasted script or a replayed
# session gives: 20,000 prompt cycles (133;A, B, C, then D with a code)
# printed at once into a pane. The window keeps answering its control socket
# within 100 ms all through, the chip tells the last code, and a second burst
# leaves the application's memory where the first left it.
source "$(dirname "$0")/lib.sh"

cycles=20000

start_vorlix
wait_state /windows/0/tabs/0/panes/0/focused true
wait_prompt
focus_window

# The cycles' bytes, the last of them reporting LAST.
awk -v n=$cycles -v last=3 'BEGIN {
  for (i = 1; i <= n; ++i) printf "\033]133;A\007\033]133;B\007\033]133;C\007\033]133;D;%d\007", i == n ? last : i % 2
}' >"$HOME/burst.vt"

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$VORLIX_PID/status"; }

# Prints the longest round trip of a ping, in milliseconds, while the pane
# prints the burst, until its text shows the row MARKER.
longest_ping_during() {
  python3 - "$VORLIX_SOCKET" "$1" <<'EOF'
import json, socket, sys, time

path, marker = sys.argv[1], sys.argv[2]

def ask(request):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.settimeout(30)
        connection.connect(path)
        connection.sendall((json.dumps(request) + "\n").encode())
        reply = b""
        while not reply.endswith(b"\n"):
            part = connection.recv(65536)
            if not part:
                break
            reply += part
        return json.loads(reply)

longest, deadline = 0.0, time.monotonic() + 90
while time.monotonic() < deadline:
    start = time.monotonic()
    ask({"cmd": "ping"})
    longest = max(longest, time.monotonic() - start)
    if marker in ask({"cmd": "text"})["text"].split("\n"):
        print(round(longest * 1000))
        sys.exit(0)
    time.sleep(0.02)
sys.exit("the pane shows no row " + marker + " after 90s")
EOF
}

burst() {
  type_line "cat ~/burst.vt; echo burst-$1"
  local longest
  longest=$(longest_ping_during "burst-$1") || fail "burst $1 did not end"
  ((longest <= 100)) || fail "a ping took ${longest}ms during burst $1"
  wait_for "no chip of code 3 after burst $1" \
    eval '[[ $(pane /pills | jq -c "[.[] | select(.kind == \"exitCode\") | .label]") == "[\"3\"]" ]]'
}

burst 1
after_first=$(rss_kb)
burst 2
after_second=$(rss_kb)
# The address checker keeps freed memory aside: under it the growth is its.
[[ -n "${MEMORY_UNMEASURED:-}" ]] || ((after_second - after_first < 16384)) ||
  fail "the second burst took the memory from ${after_first} kB to ${after_second} kB"
stop_vorlix
