/*
 * Holds the texts of the draining help: four paragraphs and the settings snippet between them.
 * Both functions return references to objects with static storage, so callers may keep them and
 * repeated calls build nothing again.
 */
#include "terminal/queue/QueueDrainingHelp.h"

namespace vorlix {

const std::array<std::string_view, 4>& queueDrainingParagraphs() {
  // Shown as they stand: the asterisks and backticks are not markup here.
  static constexpr std::array<std::string_view, 4> paragraphs = {
      R"help(Commands drain one at a time when the focused pane signals **command-finished** (OSC 133 D from shell integration). Standard shells emit this automatically after each prompt.)help",
      R"help(Claude Code and other TUIs hold the TTY and don't return to the prompt between turns, so the marker has to come from elsewhere. Add a Stop hook in `~/.claude/settings.json`:)help",
      R"help(Each time Claude finishes a turn the hook writes OSC 133 C then OSC 133 D to VORLIX's PTY. The C primes the per-turn timer (without it, D after the first turn is dropped); the D pops the queue and sends the next prompt.)help",
      R"help(Why not just `>/dev/tty`? Claude Code spawns hook subprocesses in a detached session, so `/dev/tty` returns ENXIO and the printf goes nowhere. VORLIX exports `NIMBREL_PANE_TTY` to every shell so the hook can target the pane directly; the process-tree walk in the snippet is a fallback for hosts where that env var isn't set yet.)help",
  };
  return paragraphs;
}

// Joined once, on the first call, and the same string is returned from then on.
const std::string& queueStopHookSnippet() {
  static const std::string snippet = [] {
    // Raw strings keep the JSON's own escapes as written: `\\e` here is `\e` once parsed, which
    // the shell's printf turns into the escape character. Without the variable, the command climbs
    // from its parent process until one has a terminal, "pts/3" giving "/dev/pts/3". The closing
    // `|| true` lets the hook succeed even when no terminal is found.
    constexpr std::string_view lines[] = {
        R"help({)help",
        R"help(  "hooks": {)help",
        R"help(    "Stop": [{)help",
        R"help(      "hooks": [{)help",
        R"help(        "type": "command",)help",
        R"help(        "command": "{ d=\"${NIMBREL_PANE_TTY}\"; if [ -z \"$d\" ]; then p=$PPID; while [ -n \"$p\" ] && [ \"$p\" -gt 1 ]; do t=$(ps -o tty= -p \"$p\" 2>/dev/null | tr -d ' '); case \"$t\" in ttys*|pts*) d=\"/dev/$t\"; break ;; esac; p=$(ps -o ppid= -p \"$p\" 2>/dev/null | tr -d ' '); done; fi; [ -n \"$d\" ] && printf '\\e]133;C\\a\\e]133;D;0\\a' > \"$d\"; } 2>/dev/null || true")help",
        R"help(      }])help",
        R"help(    }])help",
        R"help(  })help",
        R"help(})help",
    };
    std::string joined;
    for (const std::string_view line : lines) {
      // A line feed goes before every line but the first, so ten lines get nine and the text does
      // not end in one.
      if (!joined.empty()) joined += '\n';
      joined += line;
    }
    return joined;
  }();
  return snippet;
}

}  // namespace vorlix
