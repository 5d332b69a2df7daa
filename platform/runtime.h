#pragma once
// The C run-time and socket facilities the terminal was written against,
// with their meaning on this platform. The console boundary (console.h) builds
// on these; they know nothing of it.

#include <cstdio>
#include <string>

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed, so that no
// file or socket opened later takes the place of a standard stream.
void standard_descriptors_open();
// Process-wide settings the rest of the layer relies on; called first in main.
void runtime_install();

// Socket layer start and clean-up (nothing to do on POSIX).
bool sockets_start();
void sockets_cleanup();

// A child process reading from (mode "w") or writing to (mode "r") the pipe.
FILE* pipe_open(const char* command, const char* mode);
// Waits for the child; its exit status as pclose gives it.
int pipe_close(FILE* pipe);

bool file_exists(const char* path);
// Whether the stream is open on a folder, which opens for reading but yields no data.
bool stream_is_directory(FILE* stream);
// Puts "NAME=value" into the environment, replacing any earlier value.
bool put_environment(const char* assignment);

// argv[0] after the platform's last path separator.
std::string program_name_from_path(const char* path);
