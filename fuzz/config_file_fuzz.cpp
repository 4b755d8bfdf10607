// Reads arbitrary bytes as a configuration file into a default record: the
// line reader splits them into entries and every "key = value" is parsed
// into its field. Nothing may crash, and loading succeeds, since a bad entry
// becomes a diagnostic, never an error.
//
// The bytes stay in memory: an anonymous memory file, opened through its
// /proc/self/fd name as a file on disk would be. The home and XDG folders,
// and the folder relative paths are taken against, are an empty temporary
// folder, so no real configuration is read.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DiscardLog.h"
#include "config/Config.h"
#include "platform/File.h"
#include "platform/TestEnvironment.h"

namespace nimbrel::fuzzing {
namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "config_file_fuzz: %s\n", what);
  std::abort();
}

struct Surroundings {
  Surroundings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "config-file-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) broken("no temporary folder");
    folder = pattern;
    environment.variables = {{"HOME", folder}, {"XDG_CONFIG_HOME", folder}, {"XDG_DATA_HOME", folder}};
    memory_file = ::memfd_create("config", MFD_CLOEXEC);
    if (memory_file < 0) broken("no memory file");
    memory_file_path = "/proc/self/fd/" + std::to_string(memory_file);
    config_path = folder + "/config";
  }
  // The folder stays empty: a folder left behind names what wrote into it.
  ~Surroundings() {
    ::close(memory_file);
    ::rmdir(folder.c_str());
  }

  // The memory file holding `bytes`, opened afresh.
  platform::File open(const std::uint8_t* bytes, std::size_t size) const {
    if (::ftruncate(memory_file, 0) != 0 || ::pwrite(memory_file, bytes, size, 0) != ssize_t(size)) {
      broken("cannot write the memory file");
    }
    Result<platform::File> file = platform::File::openForReading(memory_file_path);
    if (!file) broken("cannot open the memory file");
    return std::move(*file);
  }

  std::string folder;
  platform::testing::TestEnvironment environment;
  int memory_file = -1;
  std::string memory_file_path;
  // The name the bytes are read under, inside the temporary folder.
  std::string config_path;
};

Surroundings* surroundings = nullptr;

}  // namespace
}  // namespace nimbrel::fuzzing

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace nimbrel::fuzzing;
  discardLogLines();
  static Surroundings made;
  surroundings = &made;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nimbrel;
  using fuzzing::broken;
  using fuzzing::surroundings;
  Result<std::unique_ptr<config::Config>> config = config::Config::makeDefault();
  if (!config) broken("no default configuration");
  platform::File file = surroundings->open(data, size);
  if (!(*config)->loadReader(file, surroundings->config_path, surroundings->environment)) broken("loading failed");
  return 0;
}
