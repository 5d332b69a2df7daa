#pragma once
// The terminal's shell: commands it runs, pipes to and from them, and the
// private file the editor works on. Commands and file names are the core's
// Shift_JIS; they reach the system in its own charset (system_text.h), so a
// trail byte 0x5C or 0x60 of the core's text never meets the shell.

#include <cstdio>
#include <string>

// Runs the command line through /bin/sh and waits. The command's exit code;
// -1 when none started, 128 + the signal's number for one a signal ended.
int shell_run(const std::string& command);
// A child reading from (mode "w") or writing to (mode "r") the pipe; closed with
// pipe_close (runtime.h).
FILE* shell_pipe_open(const std::string& command, const char* mode);
// What a command printed, as the core's text.
std::string sjis_from_command_output(const std::string& output);

// A fresh file only we can read or write, under a name nobody could have taken
// first, in TMPDIR (else /tmp), opened for writing; its name in *name. Null,
// with errno set and *name the name asked for, when none could be made.
FILE* private_file_create(std::string* name);
// Removes the file; false with errno set when it cannot.
bool file_remove(const std::string& name);
