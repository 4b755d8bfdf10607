/*
 * Decides whether a line of text reads as a sentence or as a shell command, and keeps the set of
 * command names that this decision may consult. classify holds no state: the text passes through a
 * chain of early returns, first the leading marks, then shell syntax, the word lists and last the
 * share of stop words. The name set lives in a State shared with one background scan. Lookups read
 * it under its lock, while the scan fills a set of its own without the lock and merges it at the
 * end.
 */
#include "terminal/palette/TerminalInputCommandIndex.h"

#include <sys/stat.h>
#include <unistd.h>
#include <unicode/uchar.h>

#include <filesystem>
#include <system_error>

#include "base/BlockingPool.h"
#include "base/TextCase.h"
#include "base/TrimmedText.h"
#include "base/UserFolders.h"
#include "base/Utf8.h"

namespace vorlix {
namespace {

// Only these four ASCII characters split words. A no-break space inside the text stays part of its
// word.
constexpr std::string_view wordSeparators = " \t\n\r";

std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    // find_first_of returns npos once no separator is left, and min turns that into the end of the
    // text, so the last word is kept.
    const std::size_t end = std::min(text.find_first_of(wordSeparators, start), text.size());
    // Runs of separators give empty ranges, which are dropped: in "a  b" the second blank gives
    // start 2 and end 2.
    if (end > start) words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Decodes the whole text so that callers can step back and forth by character. The loop ends only
// because each decoded length is at least one byte.
std::vector<Utf8Scalar> scalarsOf(std::string_view text) {
  std::vector<Utf8Scalar> scalars;
  for (std::size_t offset = 0; offset < text.size();) {
    scalars.push_back(decodeUtf8Scalar(text, offset));
    offset += scalars.back().length;
  }
  return scalars;
}

// ICU's test covers letters and digits of other scripts too, so an accented letter at the edge of
// a word is kept.
bool isLetterOrDigit(char32_t c) { return u_isalnum(static_cast<UChar32>(c)) != 0; }

// The word without the characters other than letters and digits at its ends.
std::string coreOf(std::string_view word) {
  // Lower-casing comes first because it can change how many bytes a letter takes. The offsets
  // below all refer to the lowered copy.
  const std::string lower = lowercased(word);
  const std::vector<Utf8Scalar> scalars = scalarsOf(lower);
  std::size_t first = 0;
  std::size_t last = scalars.size();
  while (first < last && !isLetterOrDigit(scalars[first].value)) ++first;
  while (last > first && !isLetterOrDigit(scalars[last - 1].value)) --last;
  // The trimming counted characters but substr needs bytes, so the lengths are summed. For
  // "tests," in double quotes, first is 1 and last is 6, which gives begin 1 and length 5. For
  // "..." begin is 3 and length 0, and substr accepts a start equal to the size, so the result is
  // empty.
  std::size_t begin = 0;
  for (std::size_t i = 0; i < first; ++i) begin += scalars[i].length;
  std::size_t length = 0;
  for (std::size_t i = first; i < last; ++i) length += scalars[i].length;
  return lower.substr(begin, length);
}

bool containsDecimalDigit(std::string_view text) {
  for (const Utf8Scalar& scalar : scalarsOf(text)) {
    if (u_isdigit(static_cast<UChar32>(scalar.value)) != 0) return true;
  }
  return false;
}

bool isExecutableFile(const std::string& path) {
  // stat follows symbolic links, so a link is judged by its target and a dangling link fails here.
  // Folders have to be ruled out by type, because they commonly carry execute bits as well.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> executableFolders(const Environment& environment) {
  std::vector<std::string> folders;
  if (const auto path = environment.variable("PATH")) {
    // The bound includes the size itself, and start then moves past it, which ends the loop. An
    // empty entry, which a shell reads as the current folder, adds nothing: "::/a" gives the
    // ranges 0-0, 1-1 and 2-4, and only the last is kept.
    for (std::size_t start = 0; start <= path->size();) {
      const std::size_t end = std::min(path->find(':', start), path->size());
      if (end > start) folders.emplace_back(path->substr(start, end - start));
      start = end + 1;
    }
  }
  // These are added whether or not PATH names them, so a folder can be listed twice here.
  // scanExecutables removes the repeats.
  for (const char* folder : {"/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
    folders.emplace_back(folder);
  }
  if (const auto home = homeFolder(environment)) {
    for (const char* inside : {".local/bin", ".cargo/bin", "go/bin"}) folders.push_back((*home / inside).string());
  }
  return folders;
}

}  // namespace

TerminalInputCommandIndex& TerminalInputCommandIndex::shared() {
  // The index is reached through a pointer that is never deleted, so no destructor runs on it at
  // exit while another thread may still ask it for a name.
  static auto* const index = new TerminalInputCommandIndex(Environment::process(), [](std::function<void()> work) {
    BlockingPool::shared().submit(Qos::utility, std::move(work));
  });
  return *index;
}

TerminalInputCommandIndex::TerminalInputCommandIndex(Environment environment, Submit submit)
    : environment_(std::move(environment)), submit_(std::move(submit)), state_(std::make_shared<State>()) {
  // Both calls return the same static set, so the two iterators belong together. The views are
  // copied into owned strings.
  state_->names = Names(shellBuiltins().begin(), shellBuiltins().end());
}

bool TerminalInputCommandIndex::isKnownCommand(std::string_view name) {
  bool known = false;
  bool scanned = false;
  {
    // Both values are read under one lock, which is released before startScanIfNeeded takes it
    // again, since std::mutex cannot be locked twice by one thread. The call that starts the scan
    // still returns the answer read here, so it may say no to a name that the scan finds later.
    const std::scoped_lock guard(state_->lock);
    known = state_->names.contains(name);
    scanned = state_->scanned;
  }
  if (!scanned) startScanIfNeeded();
  return known;
}

void TerminalInputCommandIndex::startScanIfNeeded() {
  {
    const std::scoped_lock guard(state_->lock);
    if (state_->scanned) return;
    // Means that a scan was asked for, not that it ended; scanFinished tells that. Setting it
    // under the same lock as the check keeps two threads from both submitting.
    state_->scanned = true;
  }
  // Called without the lock, so a Submit that runs its work at once can still merge. The work
  // captures a copy of the environment and no pointer to the index, which may be gone by then.
  submit_([weakState = std::weak_ptr<State>(state_), environment = environment_] {
    // The disk is read before the state is locked, so lookups go on answering during the scan.
    Names found = scanExecutables(environment);
    const std::shared_ptr<State> state = weakState.lock();
    if (!state) return;
    {
      const std::scoped_lock guard(state->lock);
      state->names.merge(found);
      state->scanFinished = true;
    }
    // The local shared pointer keeps the condition variable alive through this call, even if the
    // index is dropped meanwhile.
    state->merged.notify_all();
  });
}

void TerminalInputCommandIndex::waitForScan() {
  startScanIfNeeded();
  std::unique_lock guard(state_->lock);
  // scanFinished stays true once set, so a call after the scan returns at once, and a spurious
  // wake-up goes back to waiting. The submitted work has to be able to run while this thread
  // blocks, otherwise the wait does not end.
  state_->merged.wait(guard, [&] { return state_->scanFinished; });
}

TerminalInputCommandIndex::Names TerminalInputCommandIndex::names() const {
  const std::scoped_lock guard(state_->lock);
  return state_->names;
}

TerminalInputCommandIndex::Names TerminalInputCommandIndex::scanExecutables(const Environment& environment) {
  Names names;
  // Going through a set lists each folder path once. The order of PATH is lost, which does not
  // matter because only names are collected, not which file would win.
  for (const std::string& folder : [&] {
         const std::vector<std::string> folders = executableFolders(environment);
         return Names(folders.begin(), folders.end());
       }()) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) continue;
    for (const std::filesystem::directory_entry& entry : entries) {
      const std::string name = entry.path().filename().string();
      // The file is tested under its real spelling and stored in lower case, so "MyTool" is found
      // by asking for "mytool".
      if (isExecutableFile(folder + "/" + name)) names.insert(lowercased(name));
    }
  }
  return names;
}

bool TerminalInputCommandIndex::hasShellSyntax(std::string_view text) {
  // Single characters cover their longer forms, so "|" also catches "||" and ">" catches ">>". A
  // lone "&" is not listed.
  for (std::string_view operatorText : {"&&", "$(", "`", "|", ">", "<"}) {
    if (text.contains(operatorText)) return true;
  }
  // Tells a variable from a price or a script argument by the character after the first dollar:
  // "$HOME", "${x}" and "$_" count as syntax, "$5" and a dollar at the very end do not.
  const std::size_t dollar = text.find('$');
  if (dollar == std::string_view::npos || dollar + 1 >= text.size()) return false;
  const char32_t next = decodeUtf8Scalar(text, dollar + 1).value;
  return next == U'_' || next == U'{' || u_isalpha(static_cast<UChar32>(next)) != 0;
}

double TerminalInputCommandIndex::stopWordRatio(const std::vector<std::string>& words) {
  int counted = 0;
  int stop = 0;
  for (const std::string& word : words) {
    const std::string core = coreOf(word);
    // Options, paths, file names, assignments and words with digits say nothing about prose, so
    // they count on neither side. Of "the -v a/b x.y k=v v2 ... zeta" only "the" and "zeta" are
    // counted, giving 1/2. The punctuation test looks at the whole word, so a word followed by a
    // full stop is left out too.
    if (core.empty() || word.starts_with('-') || word.find_first_of("/.=") != std::string::npos ||
        containsDecimalDigit(core)) {
      continue;
    }
    ++counted;
    if (stopWords().contains(core)) ++stop;
  }
  return counted == 0 ? 0.0 : static_cast<double>(stop) / counted;
}

bool TerminalInputCommandIndex::classify(std::string_view text,
                                         const std::function<bool(std::string_view)>& isCommand) {
  const std::optional<std::string> trimmed = trimmedNonEmpty(text);
  if (!trimmed) return false;
  if (trimmed->starts_with('!') || trimmed->starts_with("$ ")) return false;
  // Comes before the syntax check, so a leading question mark wins even when the text holds a
  // pipe.
  if (trimmed->starts_with('?')) return true;
  const std::vector<std::string> words = splitWords(*trimmed);
  if (words.empty()) return false;
  // Has to precede the question words, otherwise "what is in this folder > out.txt" would be taken
  // for a sentence.
  if (hasShellSyntax(*trimmed)) return false;
  // Lower-cased so that "Git status" matches the lists, and because isCommand may compare exactly.
  const std::string first = lowercased(words.front());
  if (first.starts_with("./") || first.starts_with('/') || first.starts_with("~/")) return false;
  const bool knownWord = knownCommandWords().contains(first);
  // Three words make a question even if the first is also a command: "which git" falls through to
  // the command test, while "which one is it" is a sentence. With fewer words the lead word counts
  // only if it is no command.
  if (questionLeadWords().contains(first) && (words.size() >= 3 || (!knownWord && !isCommand(first)))) return true;
  if (knownWord || isCommand(first)) return false;
  // Asked after the command test, so a known command with a question mark at the end of its
  // arguments stays a command.
  if (trimmed->ends_with('?')) return true;
  if (words.size() < 3) return false;
  // Short texts need nearly all stop words: if every word counts, three words give at most 2/3 and
  // four give 3/4 with one miss, both below 0.8. Five words pass with three, as 3/5 reaches 0.6.
  // The limit goes by all words, the ratio only by the counted ones.
  return stopWordRatio(words) >= (words.size() <= 4 ? 0.8 : 0.6);
}

const TerminalInputCommandIndex::WordSet& TerminalInputCommandIndex::shellBuiltins() {
  static const WordSet words = {
      "cd",      "pwd",   "echo",     "export",   "source", "alias",   "unalias", "set",     "unset",
      "exit",    "return", "shift",   "eval",     "exec",   "trap",    "wait",    "read",    "jobs",
      "bg",      "fg",    "kill",     "type",     "hash",   "umask",   "ulimit",  "times",   "history",
      "fc",      "let",   "local",    "declare",  "typeset", "readonly", "printf", "test",   "true",
      "false",   "command", "builtin", "enable",  "help"};
  return words;
}

const TerminalInputCommandIndex::WordSet& TerminalInputCommandIndex::knownCommandWords() {
  // classify checks these without asking isCommand, so they are recognised before any scan has
  // ended. Entries must be lower case, like the word they are compared with.
  static const WordSet words = {
      "cd",     "ls",      "pwd",      "echo",     "export",  "source",  "alias",   "unalias",    "sudo",
      "doas",   "env",     "set",      "unset",    "exit",    "clear",   "history", "git",        "gh",
      "hg",     "svn",     "npm",      "npx",      "pnpm",    "yarn",    "bun",     "deno",       "node",
      "python", "python3", "pip",      "pip3",     "uv",      "poetry",  "ruby",    "gem",        "bundle",
      "cargo",  "rustc",   "go",       "zig",      "swift",   "swiftc",  "xcodebuild", "clang",   "gcc",
      "make",   "cmake",   "ninja",    "just",     "task",    "docker",  "podman",  "kubectl",    "helm",
      "terraform", "vagrant", "brew",  "apt",      "apt-get", "yum",     "dnf",     "pacman",     "port",
      "ssh",    "scp",     "rsync",    "curl",     "wget",    "ping",    "dig",     "nc",         "telnet",
      "cat",    "less",    "more",     "head",     "tail",    "grep",    "rg",      "ag",         "sed",
      "awk",    "find",    "fd",       "xargs",    "sort",    "uniq",    "wc",      "cut",        "tr",
      "tee",    "cp",      "mv",       "rm",       "mkdir",   "rmdir",   "touch",   "ln",         "chmod",
      "chown",  "stat",    "tar",      "zip",      "unzip",   "gzip",    "gunzip",  "ps",         "top",
      "htop",   "kill",    "killall",  "jobs",     "bg",      "fg",      "nohup",   "df",         "du",
      "mount",  "umount",  "lsof",     "netstat",  "ifconfig", "vim",    "nvim",    "emacs",      "nano",
      "code",   "open",    "man",      "which",    "whereis", "tmux",    "screen",  "jq",         "yq",
      "sqlite3", "psql",   "mysql",    "redis-cli", "vorlix", "vorlix-code", "claude", "codex",   "gemini"};
  return words;
}

const TerminalInputCommandIndex::WordSet& TerminalInputCommandIndex::questionLeadWords() {
  // "which" is also a known command word and "help" a shell builtin, so for these the number of
  // words or isCommand decides.
  static const WordSet words = {
      "how",     "why",      "what",     "what's",  "whats",     "when",      "where",    "who",  "which",
      "can",     "could",    "should",   "would",   "will",      "does",      "do",       "did",  "is",
      "are",     "please",   "help",     "explain", "summarize", "summarise", "describe", "tell", "write",
      "create",  "generate", "refactor", "fix",     "debug",     "review",    "add",      "remove", "update",
      "convert", "translate", "implement", "im",    "i'm"};
  return words;
}

const TerminalInputCommandIndex::WordSet& TerminalInputCommandIndex::stopWords() {
  // Compared with the lower-cased core of a word. Everyday programming words count as well, so
  // "the tests fail on my machine" reaches 5/6.
  static const WordSet words = {
      "a",       "an",      "the",     "this",    "that",    "these",   "those",   "i",       "me",
      "my",      "we",      "our",     "you",     "your",    "it",      "its",     "they",    "them",
      "their",   "is",      "are",     "was",     "were",    "be",      "been",    "being",   "am",
      "do",      "does",    "did",     "doing",   "done",    "have",    "has",     "had",     "having",
      "can",     "could",   "will",    "would",   "should",  "shall",   "may",     "might",   "must",
      "and",     "or",      "but",     "if",      "then",    "else",    "when",    "while",   "because",
      "so",      "of",      "in",      "on",      "at",      "to",      "from",    "with",    "without",
      "into",    "onto",    "for",     "by",      "about",   "as",      "like",    "than",    "over",
      "under",   "between", "not",     "no",      "yes",     "all",     "any",     "some",    "more",
      "most",    "least",   "very",    "what",    "why",     "how",     "where",   "who",     "which",
      "whose",   "here",    "there",   "now",     "still",   "just",    "only",    "also",    "too",
      "please",  "help",    "want",    "need",    "make",    "made",    "get",     "got",     "let",
      "work",    "works",   "working", "use",     "used",    "using",   "run",     "running", "file",
      "files",   "code",    "error",   "errors",  "test",    "tests",   "build",   "fail",    "failed",
      "failing", "fix",     "broken",  "wrong",   "right",   "up",      "down",    "out",     "off",
      "again",   "back",    "new",     "old"};
  return words;
}

}  // namespace vorlix
