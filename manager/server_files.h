#pragma once
// The server's files in the data folder, as the manager touches them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Deletes the server's process-id file only when the process it names is gone.
// A live server's file stays: without it a second server could start on the same
// data, and the running one shuts itself down when its lock file disappears.
// A file that names no process (a server still writing it) stays as well.
void remove_stale_pid_file(const std::string& path);

// The process id in the file when it names a running PostgreSQL server
// (postgres or postmaster); none otherwise.
std::optional<long> running_server_named_in(const std::string& pid_file);

// A log file over the limit is copied aside to path + ".1" (replacing an older
// one) and emptied, so that the log stays bounded. Copied, not renamed: a
// running server keeps writing, at the end, to the file it opened.
void cap_log_file(const std::string& path, std::uintmax_t limit);

// The last lines of a file (at most count, without their newlines, joined by
// newlines); empty when it has none or cannot be read.
std::string last_lines(const std::string& path, std::size_t count);
