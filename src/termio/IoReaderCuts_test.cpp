// Where the child's output is cut changes nothing: each flood corpus, read
// from a pseudo-terminal 1 KiB at a time, read in large reads that are
// parsed in slices, and handed to the output processing in pieces cut at
// random points, leaves the same scrollback and screen, as plain text and
// as VT, and the same cursor.

#include <stdlib.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "base/TestWriters.h"
#include "terminal/formatter/ScreenFormatter.h"
#include "termio/IoReader.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::termio {
namespace {

using terminal::formatter::Format;

// Large enough for many reads of every size and slices of a read, small
// enough for the scrollback to keep all of it.
constexpr std::size_t corpus_size = 640 * 1024;

// The corpora as the generator writes them, in a folder of their own.
class Corpora {
 public:
  Corpora() {
    char name[] = "/tmp/nimbrel-corpora-XXXXXX";
    if (::mkdtemp(name) == nullptr) return;
    folder_ = name;
    const std::string command = std::string(NIMBREL_FIXTURES_DIR) + "/../../scripts/gen-throughput-corpora --size " +
                                std::to_string(corpus_size) + " " + folder_;
    made_ = std::system(command.c_str()) == 0;
  }
  ~Corpora() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  Corpora(const Corpora&) = delete;
  Corpora& operator=(const Corpora&) = delete;

  std::string read(const std::string& name) const {
    std::ifstream file(folder_ + "/" + name + ".txt", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  bool made() const { return made_; }

 private:
  std::string folder_;
  bool made_ = false;
};

const Corpora& corpora() {
  static const Corpora made;
  return made;
}

// A terminal of 100 × 30 with a scrollback for the whole corpus.
struct Pane {
  // Scrollback and screen in `format`, then the cursor.
  std::string contents(Format format) {
    std::lock_guard lock(renderer_state);
    const terminal::Screen& screen = terminal.screen();
    terminal::formatter::ScreenFormatter formatter;
    formatter.screen = &screen;
    formatter.opts.emit = format;
    formatter.content.selection = std::nullopt;
    formatter.extra = {.cursor = true, .style = true, .hyperlink = true, .charsets = true};
    input::testing::StringWriter out;
    if (!formatter.format(out)) return "format failed";
    return out.text + fmt::format("\nrows {} cursor {},{}", screen.pages.total_rows, screen.cursor.x, screen.cursor.y);
  }

  terminal::Terminal terminal =
      *terminal::Terminal::init(heapAllocator(), {.cols = 100, .rows = 30, .scrollback_limit = 200'000'000});
  std::mutex renderer_state;
  IoMailbox io_mailbox{*platform::Async::init()};
  AppMailbox app_mailbox{{}};
  platform::Async renderer_wakeup{*platform::Async::init()};
  testing::RecordingRenderer renderer;
  std::atomic<bool> stopping{false};
  platform::LockWaiters lock_waiters;
  Termio termio{heapAllocator(),
                {.terminal = terminal, .renderer_state = renderer_state, .io_mailbox = io_mailbox,
                 .app_mailbox = app_mailbox, .surface = {nullptr, 1}, .renderer_wakeup = renderer_wakeup,
                 .renderer = renderer, .stopping = stopping, .lock_waiters = &lock_waiters},
                DerivedConfig{},
                SurfaceSize{}};
};

// Both contents of a pane fed `bytes` by `feed`.
template <class Feed>
std::pair<std::string, std::string> fed(const std::string& bytes, Feed feed) {
  Pane pane;
  feed(pane, bytes);
  return {pane.contents(Format::plain), pane.contents(Format::vt)};
}

// Through a reader of `read_size` over a pseudo-terminal pair, the child
// side writing everything and closing; while it reads, another thread keeps
// asking for the lock the way the renderer does.
auto throughReader(std::size_t read_size) {
  return [read_size](Pane& pane, const std::string& bytes) {
    const auto [master, slave] = testing::openPtyPair();
    ASSERT_GE(master, 0);
    IoReader reader(read_size);
    ASSERT_TRUE(reader.start(master, pane.termio));
    std::atomic<bool> done{false};
    std::thread frames([&] {
      while (!done.load(std::memory_order_acquire)) {
        { const std::unique_lock lock = pane.lock_waiters.lock(pane.renderer_state); }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t wrote = ::write(slave, bytes.data() + at, bytes.size() - at);
      ASSERT_GT(wrote, 0);
      at += std::size_t(wrote);
    }
    ::close(slave);
    EXPECT_TRUE(testing::eventually([&] { return reader.ended(); }, std::chrono::seconds(60)));
    done.store(true, std::memory_order_release);
    frames.join();
    reader.stop();
    ::close(master);
  };
}

// Straight to the output processing, in pieces of 1 to 5000 bytes.
void throughRandomCuts(Pane& pane, const std::string& bytes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> length(1, 5000);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t piece = std::min(length(random), bytes.size() - at);
    std::lock_guard lock(pane.renderer_state);
    pane.termio.processOutput({reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, piece});
    at += piece;
  }
}

class IoReaderCuts : public ::testing::TestWithParam<const char*> {};

TEST_P(IoReaderCuts, LeaveTheSameScrollbackAndScreen) {
  ASSERT_TRUE(corpora().made());
  const std::string corpus = corpora().read(GetParam());
  ASSERT_GT(corpus.size(), corpus_size - 1024);

  const auto [plain, vt] = fed(corpus, throughReader(1024));
  // The corpus scrolled through the whole scrollback: the comparisons below
  // are of something.
  ASSERT_GT(plain.size(), corpus.size() / 8);
  ASSERT_NE(plain, vt);

  for (const auto& [path, feed] : {std::pair<const char*, std::function<void(Pane&, const std::string&)>>{
                                       "large reads", throughReader(IoReader::default_read_size)},
                                   {"reads larger than a slice", throughReader(4 * IoReader::parse_slice + 1)},
                                   {"random cuts", &throughRandomCuts}}) {
    const auto [other_plain, other_vt] = fed(corpus, feed);
    EXPECT_TRUE(other_plain == plain) << path << ": plain text differs";
    EXPECT_TRUE(other_vt == vt) << path << ": VT differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Corpora, IoReaderCuts, ::testing::Values("mixed", "ascii", "sgr", "cjk"));

}  // namespace
}  // namespace nimbrel::termio
