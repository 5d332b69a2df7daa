// Stale process-id files.

#include "manager/server_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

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

std::optional<long> running_server_named_in(const std::string& pid_file) {
  const long pid = pid_named_in(pid_file);
  if (pid <= 0) return std::nullopt;
  const std::string program = process_program_name(pid);
  if (program != "postgres" && program != "postmaster") return std::nullopt;
  return pid;
}

void cap_log_file(const std::string& path, std::uintmax_t limit) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size <= limit) return;
  std::filesystem::copy_file(path, path + ".1", std::filesystem::copy_options::overwrite_existing,
                             error);
  if (!error) std::filesystem::resize_file(path, 0, error);
}

std::string last_lines(const std::string& path, std::size_t count) {
  // The tail is enough: a server's last words come last.
  constexpr std::streamoff kTail = 64 * 1024;
  std::ifstream file(path, std::ios::binary);
  if (!file) return {};
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(size > kTail ? size - kTail : 0);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty()) lines.push_back(line);
  }
  std::string tail;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
    if (!tail.empty()) tail += "\n";
    tail += lines[i];
  }
  return tail;
}
