// Reading images from files, temporary files and shared memory objects that
// program output names: what is read, what is refused, what is removed.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"
#include "terminal/kitty/LoadingImage.h"
#include "terminal/kitty/Media.h"
#include "terminal/kitty/TestImages.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace graphics::testing;
using Medium = Transmission::Medium;

constexpr MediaSet every_medium{.file = true, .temporary_file = true, .shared_memory = true};
// A temporary file must carry this text in its own file name; having it in the name of a parent
// directory is not enough, as the "-dir/image.rgba" rows show.
const std::string marker = "tty-graphics-protocol";

// Byte i holds i modulo 256. The tests stay at 100 bytes or fewer, so each value occurs once and a
// wrongly placed window cannot compare equal.
Bytes sequence(std::size_t length) {
  Bytes bytes(length);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t(0));
  return bytes;
}

void writeFile(const std::string& path, const Bytes& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

struct Loaded {
  Result<Bytes> bytes;
  std::vector<std::string> lines;
};

// Starts loading a transmission of `medium` naming `path`, and gives the
// bytes read or the error, with the lines logged.
Loaded load(Medium medium, std::string_view path, const platform::Environment& environment,
            Transmission transmission = {}, MediaSet accepted = every_medium) {
  // Started before init so that it catches the lines logged while the medium is read.
  nimbrel::testing::LogCapture log;
  // Overrides whatever medium the caller's transmission names; the other fields, such as size and
  // offset, pass through.
  transmission.medium = medium;
  const Result<LoadingImage> loading =
      LoadingImage::init(heapAllocator(), transmit(transmission, path), accepted, environment);
  // The bytes are taken out here because the loading image dies with this function.
  return {loading ? Result<Bytes>(bytesOf(loading->buffer)) : fail(loading.error()), log.lines()};
}

// The form in which a warning of the "kitty_gfx" scope appears in the captured lines.
std::string kitty(std::string_view message) { return "warning(kitty_gfx): " + std::string(message); }

// Lays out in a fresh temporary directory one path for each kind of refusal: a fifo, a directory,
// links into /proc and /sys, and files whose own names lack the marker. Each test adds the
// ordinary files it needs.
class LoadingImageMedia : public ::testing::Test {
 protected:
  void SetUp() override {
    // Leaves TMPDIR and TMP unset for the code under test, so the machine's own settings do not
    // decide which directories count as temporary.
    environment.variables.clear();
    fs::create_directory(temporary.path() / (marker + "-dir"));
    writeFile(temporary / (marker + "-dir/image.rgba"), sequence(16));
    // Nobody ever opens this fifo for writing, so an ordinary blocking open for reading would wait
    // forever.
    ASSERT_EQ(::mkfifo((temporary / (marker + "-fifo")).c_str(), 0600), 0);
    // The links' names carry the marker and lie in the temporary directory, but their targets do
    // not, so refusing them shows that the resolved path is what gets judged.
    fs::create_symlink("/proc/self/status", temporary.path() / (marker + "-proc"));
    fs::create_symlink("/sys/kernel", temporary.path() / (marker + "-sys"));
    writeFile(temporary / "image.rgba", sequence(16));
  }

  platform::testing::TestEnvironment environment;
  nimbrel::testing::TemporaryDirectory temporary;  // under /tmp, or TMPDIR
};

// A temporary file that passed the path and name checks is deleted when it
// is refused all the same; nothing the checks refuse is touched, and a file
// of medium `file` never is.
TEST_F(LoadingImageMedia, RefusalsDeleteOnlyATemporaryFileThatPassedTheChecks) {
  // `kept` is whether the path exists after the load. It is true for the fifo as medium `file` and
  // false once the same fifo has been named as a temporary file; the missing file is false because
  // it was never there.
  const struct {
    Medium medium;
    std::string name;
    Result<Bytes> expected;
    std::vector<std::string> lines;
    bool kept;
  } cases[] = {  // in order: a deleted file is gone for the rows after it
      {Medium::file, marker + "-fifo", fail(Error::InvalidData),
       {kitty("file is not a regular file kind=.named_pipe")}, true},
      {Medium::temporary_file, marker + "-fifo", fail(Error::InvalidData),
       {kitty("file is not a regular file kind=.named_pipe")}, false},
      // A directory cannot be deleted as a file is.
      {Medium::temporary_file, marker + "-dir", fail(Error::InvalidData),
       {kitty("file is not a regular file kind=.directory"),
        kitty("failed to delete temporary file: error.Unexpected")}, true},
      {Medium::temporary_file, marker + "-proc", fail(Error::InvalidData), {}, true},
      {Medium::file, marker + "-proc", fail(Error::InvalidData), {}, true},
      {Medium::file, marker + "-sys", fail(Error::InvalidData), {}, true},
      {Medium::temporary_file, marker + "-dir/image.rgba", fail(Error::TemporaryFileNotNamedCorrectly), {}, true},
      {Medium::temporary_file, "image.rgba", fail(Error::TemporaryFileNotNamedCorrectly), {}, true},
      {Medium::temporary_file, "missing-" + marker, fail(Error::InvalidData),
       {kitty("failed to get absolute path: error.FileNotFound")}, false},
  };
  for (const auto& c : cases) {
    const std::string path = temporary / c.name;
    const auto started = std::chrono::steady_clock::now();
    const Loaded loaded = load(c.medium, path, environment);
    // A refusal must not wait for a writer to turn up at the fifo; two seconds is far more than it
    // takes.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.name;
    EXPECT_EQ(loaded.bytes, c.expected) << c.name;
    EXPECT_EQ(loaded.lines, c.lines) << c.name;
    // symlink_status does not follow links, so for the /proc and /sys rows this asks about the
    // link itself and not its target.
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), c.kept) << c.name;
  }
  // One row named the directory itself as a temporary file and another named this file inside it;
  // neither may remove it.
  EXPECT_TRUE(fs::exists(temporary / (marker + "-dir/image.rgba")));
}

TEST_F(LoadingImageMedia, ATemporaryFileIsReadThenDeleted) {
  // Meets both conditions for a temporary file: it lies in the temporary directory and its file
  // name contains the marker.
  const std::string path = temporary / (marker + "-1.rgba");
  writeFile(path, sequence(100));
  const Loaded loaded = load(Medium::temporary_file, path, environment);
  EXPECT_EQ(loaded.bytes, sequence(100));
  EXPECT_THAT(loaded.lines, IsEmpty());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(LoadingImageMedia, ALinkToATemporaryFileDeletesTheFileItself) {
  // Both names carry the marker, so the name check passes whichever of the two it looks at, and
  // the test is only about which one is deleted.
  const std::string target = temporary / (marker + "-target.rgba");
  const std::string link = temporary / (marker + "-link.rgba");
  writeFile(target, sequence(8));
  fs::create_symlink(target, link);
  EXPECT_EQ(load(Medium::temporary_file, link, environment).bytes, sequence(8));
  EXPECT_FALSE(fs::exists(target));
  // fs::exists would follow the link and report false now that the target is gone, so the link
  // itself is asked for.
  EXPECT_TRUE(fs::is_symlink(link));  // dangling now, and never ours to delete
}

TEST_F(LoadingImageMedia, AFileIsReadAndKept) {
  // Named like a temporary file on purpose: it is the medium, not the name, that decides about
  // deletion.
  const std::string path = temporary / (marker + "-kept.rgba");
  writeFile(path, sequence(100));
  EXPECT_EQ(load(Medium::file, path, environment).bytes, sequence(100));
  EXPECT_TRUE(fs::exists(path));
}

TEST_F(LoadingImageMedia, OffsetAndSizeChooseTheBytes) {
  const std::string path = temporary / "hundred";
  writeFile(path, sequence(100));
  const Bytes all = sequence(100);
  // Half-open, from `from` up to but not including `to`: 40 bytes at offset 10 are window(10, 50),
  // the values 10 to 49.
  const auto window = [&](std::size_t from, std::size_t to) { return Bytes(all.begin() + from, all.begin() + to); };
  // A size of 0 means everything from the offset on, and a size beyond the end is cut to what is
  // there: 200 bytes asked of this file give its 100. An offset past the end is a success with no
  // bytes, not an error.
  const struct {
    std::uint32_t size, offset;
    Bytes expected;
  } cases[] = {
      {40, 10, window(10, 50)}, {0, 10, window(10, 100)}, {0, 0, all},
      {200, 0, all},            {1, 99, window(99, 100)}, {0, 150, {}},  // past the end reads nothing
  };
  for (const auto& c : cases) {
    const Loaded loaded = load(Medium::file, path, environment, {.size = c.size, .offset = c.offset});
    EXPECT_EQ(loaded.bytes, c.expected) << c.size << "@" << c.offset;
    EXPECT_THAT(loaded.lines, IsEmpty());
  }
}

TEST_F(LoadingImageMedia, AFileLongerThanTheLimitFails) {
  // The loading limit is 400 MiB; the reader takes it as a parameter, so a
  // limit of 50 bytes shows the same rule on a small file.
  const std::string path = temporary / "hundred";
  writeFile(path, sequence(100));
  const struct {
    std::uint32_t size, offset;
    Result<std::size_t> expected;
  } cases[] = {
      {0, 0, fail(Error::InvalidData)},   // the whole file is asked for and does not fit
      {60, 0, fail(Error::InvalidData)},  // so are 60 of its bytes
      {50, 0, 50u},                       // 50 fit exactly
      {0, 50, 50u},                       // as does the rest from byte 50
  };
  for (const auto& c : cases) {
    nimbrel::testing::LogCapture log;
    // New for each row, since the reader fills the buffer it is given and its size is the result
    // compared below.
    ByteBuffer buffer(heapAllocator());
    const Transmission transmission{.size = c.size, .offset = c.offset, .medium = Medium::file};
    // Calls the reader directly because init passes the fixed max_size, which a small file could
    // not reach.
    const Result<void> read = readFileMedium(buffer, path, transmission, 50, environment);
    EXPECT_EQ(read ? Result<std::size_t>(buffer.size()) : fail(read.error()), c.expected) << c.size << "@" << c.offset;
    // The line speaks of a temporary file although the medium here is `file`; both media share the
    // wording, and the test pins it exactly.
    EXPECT_EQ(log.lines(), read ? std::vector<std::string>{}
                                : std::vector<std::string>{kitty("failed to read temporary file: error.StreamTooLong")});
  }
}

TEST_F(LoadingImageMedia, ATemporaryFileLongerThanTheLimitIsDeletedAllTheSame) {
  const std::string path = temporary / (marker + "-long.rgba");
  writeFile(path, sequence(100));
  nimbrel::testing::LogCapture log;
  ByteBuffer buffer(heapAllocator());
  // With no size or offset set, the whole 100 bytes are asked for, twice what the limit of 50
  // allows.
  const Transmission transmission{.medium = Medium::temporary_file};
  EXPECT_EQ(readFileMedium(buffer, path, transmission, 50, environment).error(), Error::InvalidData);
  EXPECT_THAT(log.lines(), ElementsAre(kitty("failed to read temporary file: error.StreamTooLong")));
  // The path and name checks had passed, so the file goes even though reading it failed.
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(LoadingImageMedia, PathsThatAreNeverRead) {
  // Device, /proc and /sys paths are refused without a log line, while a path that cannot be
  // resolved logs why. The string with the NUL is given its length, 8, since building it from the
  // literal alone would stop after "/tmp/a". The last path is 1 + 1023 = 1024 characters, too long
  // to be resolved.
  const struct {
    std::string path;
    Result<Bytes> expected;
    std::vector<std::string> lines;
  } cases[] = {
      {"/dev/null", fail(Error::InvalidData), {}},
      {"/proc/self/status", fail(Error::InvalidData), {}},
      {"/sys/kernel", fail(Error::InvalidData), {}},
      {std::string("/tmp/a\0b", 8), fail(Error::InvalidData), {kitty("failed to get absolute path: BadPathName")}},
      {"/" + std::string(1023, 'a'), fail(Error::InvalidData),
       {kitty("failed to get absolute path: error.NameTooLong")}},
  };
  for (const auto& c : cases) {
    const Loaded loaded = load(Medium::file, c.path, environment);
    EXPECT_EQ(loaded.bytes, c.expected) << c.path;
    EXPECT_EQ(loaded.lines, c.lines) << c.path;
  }
}

TEST_F(LoadingImageMedia, FilesUnderDevShmAreAllowed) {
  // The process id keeps test runs going on at the same time from using each other's file.
  // /dev/shm is the exception to the refusal of paths under /dev that the "/dev/null" case shows.
  const std::string path = "/dev/shm/nimbrel-kitty-test-" + std::to_string(::getpid());
  writeFile(path, sequence(4));
  EXPECT_EQ(load(Medium::file, path, environment).bytes, sequence(4));
  // Medium `file` never deletes, and this path lies outside the fixture's directory, so the test
  // has to clean up itself.
  fs::remove(path);
}

TEST_F(LoadingImageMedia, AMediumNotAcceptedIsRefusedBeforeItsPathIsLookedAt) {
  // The empty MediaSet accepts nothing but the payload. Had the missing path been looked up, the
  // error would be InvalidData and a FileNotFound line would be logged.
  const Loaded loaded = load(Medium::file, "/no/such/file", environment, {}, {});
  EXPECT_EQ(loaded.bytes, fail(Error::UnsupportedMedium));
  EXPECT_THAT(loaded.lines, IsEmpty());
  // Each medium has its own switch: accepting files does not let shared memory through.
  EXPECT_EQ(load(Medium::shared_memory, "/x", environment, {}, {.file = true}).bytes, fail(Error::UnsupportedMedium));
  // The payload itself is always accepted.
  EXPECT_EQ(load(Medium::direct, "abc", environment, {}, {}).bytes, Bytes({'a', 'b', 'c'}));
}

// A temporary file someone else owns is never read, and so never deleted.
// Run as root (as CI runs), the test gives the file to the unprivileged user
// 65534; anyone else cannot give files away, and the test is skipped.
TEST_F(LoadingImageMedia, ATemporaryFileOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const std::string path = temporary / (marker + "-nobody.rgba");
  writeFile(path, sequence(4));
  // An assertion that stops the test, because without the change of owner the file would be the
  // user's own and would rightly be read and deleted.
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  const Loaded loaded = load(Medium::temporary_file, path, environment);
  EXPECT_EQ(loaded.bytes, fail(Error::InvalidData));
  // Another owner is a silent refusal, reported as plain InvalidData and not as one of the errors
  // special to temporary files.
  EXPECT_THAT(loaded.lines, IsEmpty());
  EXPECT_TRUE(fs::exists(path));
  // The same file is readable as medium `file`, which never deletes.
  EXPECT_EQ(load(Medium::file, path, environment).bytes, sequence(4));
}

// Temporary-directory rules with files outside /tmp and /dev/shm: in the
// build tree.
class LoadingImageOutsideTmp : public LoadingImageMedia {
 protected:
  void SetUp() override {
    // GoogleTest calls only the most derived SetUp, so the base's clearing of the environment has
    // to be asked for.
    LoadingImageMedia::SetUp();
    fs::create_directory(local.path() / "tmp");
    // Shares its first letters with "tmp", so comparing paths as plain text without regard to the
    // separator would wrongly take it as lying inside.
    fs::create_directory(local.path() / "tmpfoo");
    fs::create_directory(local.path() / (marker + "-dir"));
    for (const std::string& name : {"tmp/" + marker + ".rgba", "tmpfoo/" + marker + ".rgba", marker + ".rgba",
                                   marker + "-dir/image.rgba"})
      writeFile(local / name, sequence(4));
  }

  LocalDirectory local;
};

TEST_F(LoadingImageOutsideTmp, OnlyFilesInsideTheTemporaryDirectoryAreReadAndDeleted) {
  // A TMPDIR of "/" or "" does not make every file a temporary one. With TMPDIR set to the local
  // directory itself the place is right and the name is what fails, as only the parent carries the
  // marker. A trailing slash on TMPDIR makes no difference. The one accepted row deletes its file.
  const struct {
    std::string tmpdir;
    std::string name;
    Result<Bytes> expected;
  } cases[] = {
      {local / "tmp", "tmpfoo/" + marker + ".rgba", fail(Error::TemporaryFileNotInTempDir)},
      {local / "tmp", marker + ".rgba", fail(Error::TemporaryFileNotInTempDir)},
      {"/", marker + ".rgba", fail(Error::TemporaryFileNotInTempDir)},
      {"", marker + ".rgba", fail(Error::TemporaryFileNotInTempDir)},
      {local.path().string(), marker + "-dir/image.rgba", fail(Error::TemporaryFileNotNamedCorrectly)},
      {local / "tmp/", "tmp/" + marker + ".rgba", sequence(4)},
  };
  for (const auto& c : cases) {
    // Replaces all the variables, so TMP is unset in every row and TMPDIR alone decides.
    environment.variables = {{"TMPDIR", c.tmpdir}};
    const std::string path = local / c.name;
    EXPECT_EQ(load(Medium::temporary_file, path, environment).bytes, c.expected) << c.tmpdir << " " << c.name;
    // The file is gone exactly when reading it was expected to succeed.
    EXPECT_EQ(fs::exists(path), !c.expected) << c.tmpdir << " " << c.name;
  }
  // Without TMPDIR and TMP only /tmp counts.
  environment.variables.clear();
  EXPECT_EQ(load(Medium::temporary_file, local / (marker + ".rgba"), environment).bytes,
            fail(Error::TemporaryFileNotInTempDir));
}

class SharedMemoryMedium : public ::testing::Test {
 protected:
  // A new object holding `bytes`, removed at the end if still there.
  std::string create(const Bytes& bytes) {
    // The process id separates parallel runs and the count separates objects within a test: the
    // first ends in "-0", the next in "-1". The count only grows, as unlinked names stay in the
    // list.
    const std::string name = "/nimbrel-kitty-" + std::to_string(::getpid()) + "-" + std::to_string(names_.size());
    // O_EXCL makes a leftover object of the same name an error, where reusing it would mix old
    // contents into the test.
    const int descriptor = ::shm_open(name.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    EXPECT_GE(descriptor, 0);
    // On Linux such an object is a file in memory, so writing extends it and no separate sizing is
    // needed. For empty `bytes` nothing is written and the object keeps its size of 0.
    EXPECT_EQ(::write(descriptor, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(descriptor);
    names_.push_back(name);
    return name;
  }
  static bool exists(const std::string& name) {
    // Without O_CREAT this only looks and never makes the object. Any failure to open counts as
    // absent.
    const int descriptor = ::shm_open(name.c_str(), O_RDONLY, 0);
    if (descriptor < 0) return false;
    ::close(descriptor);
    return true;
  }
  void TearDown() override {
    // Names already unlinked by the code under test fail here without effect; the rest are removed
    // even when an expectation failed.
    for (const std::string& name : names_) ::shm_unlink(name.c_str());
  }

  platform::testing::TestEnvironment environment;

 private:
  std::vector<std::string> names_;
};

TEST_F(SharedMemoryMedium, ReadsItsWindowThenUnlinks) {
  const Bytes all = sequence(100);
  const auto window = [&](std::size_t from, std::size_t to) { return Bytes(all.begin() + from, all.begin() + to); };
  // The same window rules as for files, with 500 bytes asked for at offset 90 cut to the last 10.
  const struct {
    std::uint32_t size, offset;
    Bytes expected;
  } cases[] = {
      {40, 10, window(10, 50)}, {0, 10, window(10, 100)}, {0, 0, all}, {500, 90, window(90, 100)},
      {0, 150, {}},  // past the end: nothing, which complete then finds too short
  };
  for (const auto& c : cases) {
    // A new object for every row, since each load unlinks the one it opened.
    const std::string name = create(all);
    // A 1 x 1 image needs 4 bytes, so the 100-byte object passes the check on its size whatever
    // the window. That check looks at the object and not the window, or the row past the end would
    // be refused.
    const Loaded loaded =
        load(Medium::shared_memory, name, environment, {.width = 1, .height = 1, .size = c.size, .offset = c.offset});
    EXPECT_EQ(loaded.bytes, c.expected) << c.size << "@" << c.offset;
    EXPECT_THAT(loaded.lines, IsEmpty());
    EXPECT_FALSE(exists(name));
  }
}

// Once an object has been opened, its name goes whether it could be read or
// not; one that cannot be opened is not touched.
TEST_F(SharedMemoryMedium, RefusalsAfterOpeningUnlinkTheName) {
  const std::string small = create(sequence(30));
  // 4 x 2 pixels at 4 bytes each make 32, two more than the object holds.
  const Loaded too_small = load(Medium::shared_memory, small, environment, {.width = 4, .height = 2});
  EXPECT_EQ(too_small.bytes, fail(Error::InvalidData));
  EXPECT_THAT(too_small.lines, ElementsAre(kitty("shared memory size too small expected=32 actual=30")));
  EXPECT_FALSE(exists(small));
  // A PNG's size is not known beforehand.
  const std::string png = create(sequence(30));
  // The same dimensions and length as the refused object above; only the format differs, and all
  // 30 bytes are read.
  EXPECT_EQ(load(Medium::shared_memory, png, environment, {.width = 4, .height = 2, .format = Transmission::Format::png})
                .bytes,
            sequence(30));

  // An object of no bytes is refused, unlike an empty window into one that has some. No line is
  // logged for it.
  const std::string empty = create({});
  const Loaded nothing = load(Medium::shared_memory, empty, environment);
  EXPECT_EQ(nothing.bytes, fail(Error::InvalidData));
  EXPECT_THAT(nothing.lines, IsEmpty());
  EXPECT_FALSE(exists(empty));

  const std::string large = create(sequence(100));
  nimbrel::testing::LogCapture log;
  ByteBuffer buffer(heapAllocator());
  const Transmission transmission{.width = 1, .height = 1, .medium = Medium::shared_memory};
  // Calls the reader directly to pass a small limit: 100 bytes satisfy the 4 that the image needs
  // but exceed the 50 allowed.
  EXPECT_EQ(readSharedMemoryMedium(buffer, large, transmission, 50).error(), Error::InvalidData);
  EXPECT_THAT(log.lines(), ElementsAre(kitty("image data too large max_size=50")));
  EXPECT_FALSE(exists(large));

  // Never created, so opening fails and the line gives the name and the system's error.
  const Loaded missing = load(Medium::shared_memory, "/nimbrel-kitty-missing", environment);
  EXPECT_EQ(missing.bytes, fail(Error::InvalidData));
  EXPECT_THAT(missing.lines, ElementsAre(kitty("unable to open shared memory /nimbrel-kitty-missing: ENOENT")));

  // At 1024 characters the name is too long to open; only the error is checked here, not the log.
  EXPECT_EQ(load(Medium::shared_memory, "/" + std::string(1023, 'a'), environment).bytes, fail(Error::InvalidData));
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics
