// The main of a fuzz target built without libFuzzer: runs each file named on
// the command line (or each file of a named folder) through the target once,
// so that the seed corpus is a regression test of the normal build.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

namespace {

// Written to descriptor 2 directly: the targets point stderr elsewhere.
void say(const std::string& text) { (void)!::write(2, text.data(), text.size()); }

bool run_file(const std::filesystem::path& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) {
    say(path.string() + ": cannot be read\n");
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(stream)), {});
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int ran = 0;
  bool readable = true;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (!entry.is_regular_file()) continue;
        readable = run_file(entry.path()) && readable;
        ++ran;
      }
    } else {
      readable = run_file(path) && readable;
      ++ran;
    }
  }
  say(std::string(argv[0]) + ": " + std::to_string(ran) + " inputs\n");
  return readable && ran > 0 ? 0 : 1;
}
