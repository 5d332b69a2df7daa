#pragma once
// The C run-time and socket facilities the terminal was written against,
// with their meaning on this platform. The console boundary (console.h) builds
// on these; they know nothing of it.

#include <cstdio>
#include <string>
#include <vector>

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no
// file or socket opened later takes the place of a standard stream.
void standard_descriptors_open();
// Process-wide settings the rest of the layer relies on; called first in main.
void runtime_install();

// Socket layer start and clean-up (nothing to do on POSIX).
bool sockets_start();
void sockets_cleanup();

// Waits until the socket has something to read, at most the given time;
// false when the time ran out.
bool socket_wait_readable(int socket, int milliseconds);

// A child process reading from (mode "w") or writing to (mode "r") the pipe.
FILE* pipe_open(const char* command, const char* mode);
// Waits for the child; its exit status as pclose gives it.
int pipe_close(FILE* pipe);
// The exit code in such a status: -1 when the child did not exit (a signal ended it).
int exit_code_of(int status);

bool file_exists(const char* path);
// Whether the path names a plain file (not a folder, device or pipe).
bool is_plain_file(const char* path);

struct DirectoryEntry {
  std::string name;
  bool is_directory = false;
};
// The entries of a folder ("." and ".." left out), in no particular order;
// empty when it cannot be read.
std::vector<DirectoryEntry> directory_entries(const char* folder);
// Opens the file for writing, emptied; one that does not exist yet is created
// readable and writable by its owner only (0600). Null, with errno, on failure.
FILE* open_private_file(const char* path);
// Whether the stream is open on a folder, which opens for reading but yields no data.
bool stream_is_directory(FILE* stream);
// Flushes the output stream when it holds unwritten bytes. One that holds
// none is not touched at all, not even locked: a script flushes standard
// output before each line, mostly with nothing in it.
void flush_pending_output(FILE* stream);
// Whether the output stream holds unwritten bytes.
bool output_pending(FILE* stream);
// Puts "NAME=value" into the environment, replacing any earlier value.
bool put_environment(const char* assignment);

// argv[0] after the platform's last path separator.
std::string program_name_from_path(const char* path);
