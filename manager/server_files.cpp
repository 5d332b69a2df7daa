// Stale process-id files.

#include "manager/server_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/process.h"

namespace {

// The first line of the file is the server's process id.
long pid_named_in(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  if (!file || !std::getline(file, line)) return 0;
  char* end = nullptr;
  long pid = std::strtol(line.c_str(), &end, 10);
  return end != line.c_str() && *end == '\0' ? pid : 0;
}

}  // namespace

void remove_stale_pid_file(const std::string& path) {
  long pid = pid_named_in(path);
  if (pid > 0 && !process_exists(pid)) std::remove(path.c_str());
}
