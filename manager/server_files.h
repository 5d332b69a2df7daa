#pragma once
// The server's files in the data folder, as the manager touches them.

#include <string>

// Deletes the server's process-id file only when the process it names is gone.
// A live server's file stays: without it a second server could start on the same
// data, and the running one shuts itself down when its lock file disappears.
// A file that names no process (a server still writing it) stays as well.
void remove_stale_pid_file(const std::string& path);
