// The server's process-id file and its log.

#include "manager/server_files.h"

#include <cstdlib>
#include <vector>

#include "platform/process.h"

namespace {

// "/srv/data/postmaster.pid" gives "/srv/data", "/postmaster.pid" gives "/" and a bare
// "postmaster.pid" gives ".", so the result is never empty for these.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first line of the file is the server's process id.
long pid_named_in(const FolderFiles& folder, const std::string& name) {
  const std::optional<std::string> line = folder.first_line(name);
  if (!line) return 0;
  char* end = nullptr;
  long pid = std::strtol(line->c_str(), &end, 10);
  // The whole line must be a number: "4711" gives 4711, while "4711x" and an empty line give 0. A
  // negative number passes through, and both callers turn away anything not above zero.
  return end != line->c_str() && *end == '\0' ? pid : 0;
}

}  // namespace

void remove_stale_pid_file(const std::string& path) {
  // One folder object serves both the reading and the removal, so both act on the same opened
  // folder.
  const FolderFiles folder(folder_of(path));
  const std::string name = name_of(path);
  long pid = pid_named_in(folder, name);
  if (pid > 0 && !process_exists(pid)) folder.remove(name);
}

std::optional<long> running_server_named_in(const std::string& pid_file) {
  const long pid = pid_named_in(FolderFiles(folder_of(pid_file)), name_of(pid_file));
  if (pid <= 0) return std::nullopt;
  // A live id is not proof enough, as the system may have given a dead server's number to an
  // unrelated program; the name settles it.
  const std::string program = process_program_name(pid);
  if (program != "postgres" && program != "postmaster") return std::nullopt;
  return pid;
}

ServerLog::ServerLog(const std::string& path)
    : name_(name_of(path)), folder_(folder_of(path)), log_(folder_.open_own_for_appending(name_)) {}

void ServerLog::cap(std::uintmax_t limit) const {
  if (!log_.is_open()) return;
  const std::optional<off_t> size = descriptor_size(log_.get());
  if (!size || static_cast<std::uintmax_t>(*size) <= limit) return;
  // The log is emptied only after the copy succeeded, so a failed copy costs no lines and the next
  // cap tries again.
  if (folder_.replace_with_copy(name_ + ".1", log_.get(), *size)) descriptor_truncate(log_.get());
}

std::string ServerLog::last_lines(std::size_t count) const {
  // The tail is enough: a server's last words come last.
  constexpr std::size_t kTail = 64 * 1024;
  return log_.is_open() ? last_lines_of(descriptor_tail(log_.get(), kTail), count) : std::string();
}

std::string last_lines_of(const std::string& text, std::size_t count) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t newline = text.find('\n', begin);
    // A last line without a newline ends at the text's end; begin then passes the size and the
    // loop stops.
    if (newline == std::string::npos) newline = text.size();
    if (newline > begin) lines.push_back(text.substr(begin, newline - begin));
    begin = newline + 1;
  }
  std::string tail;
  // The comparison comes before the subtraction because the sizes are unsigned: 3 lines with a
  // count of 8 would wrap around. For "a\n\nb\nc" and a count of 2, the blank line is dropped, i
  // starts at 1 and the result is "b\nc".
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
    if (!tail.empty()) tail += "\n";
    tail += lines[i];
  }
  return tail;
}
