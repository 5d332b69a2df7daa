#pragma once
// The server's files in the data folder, as the manager touches them: each
// through a descriptor of its folder, never through a link put at its name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/folder_files.h"

// Deletes the server's process-id file only when the process it names is gone.
// A live server's file stays: without it a second server could start on the same
// data, and the running one shuts itself down when its lock file disappears.
// A file that names no process (a server still writing it) stays as well.
void remove_stale_pid_file(const std::string& path);

// The process id in the file when it names a running PostgreSQL server
// (postgres or postmaster); none otherwise.
std::optional<long> running_server_named_in(const std::string& pid_file);

// The log of the server's output, opened once (made when missing) and used
// through that descriptor for the manager's whole life: a data folder renamed
// and replaced meanwhile, or a link put at the log's name, changes nothing.
// A log that is a link, no regular file, or another account's is not used;
// the server then writes to the manager's own output.
class ServerLog {
 public:
  explicit ServerLog(const std::string& path);

  // The descriptor the server's output and error are appended to; -1 for none.
  int descriptor() const { return log_.get(); }
  // A log over the limit is copied aside to its name + ".1" (a new file that
  // replaces an older one) and emptied. Copied, not renamed: a running server
  // keeps writing, at the end, to the file it opened.
  void cap(std::uintmax_t limit) const;
  // The log's last lines (at most count, without their newlines, joined by
  // newlines); empty when it has none.
  std::string last_lines(std::size_t count) const;

 private:
  std::string name_;
  FolderFiles folder_;
  Descriptor log_;
};

// The last lines of a text (at most count non-empty ones, joined by newlines).
std::string last_lines_of(const std::string& text, std::size_t count);
