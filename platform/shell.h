#pragma once
// The terminal's shell: commands it runs, pipes to and from them, and the
// private file the editor works on. Commands and file names are the core's
// Shift_JIS; they reach the system in its own charset (system_text.h), so a
// trail byte 0x5C or 0x60 of the core's text never meets the shell.

#include <cstdio>
#include <optional>
#include <string>

// Runs the command line through /bin/sh and waits. The command's exit code;
// -1 when none started, 128 + the signal's number for one a signal ended.
int shell_run(const std::string& command);
// A child reading from (mode "w") or writing to (mode "r") the pipe; closed with
// pipe_close (runtime.h).
FILE* shell_pipe_open(const std::string& command, const char* mode);
// What a command printed, as the core's text.
std::string sjis_from_command_output(const std::string& output);

// The editor's file: a folder of its own (0700, made with mkdtemp in TMPDIR,
// else /tmp) holding one file made with mkstemp, written and read back through
// its descriptor, so that nobody else who may write TMPDIR can reach either.
// An editor that saves by renaming a new file over the name leaves it in that
// folder, where only this account can have put it; that file is read instead.
// Both go when the object ends.
class EditFile {
 public:
  EditFile();
  ~EditFile();
  EditFile(const EditFile&) = delete;
  EditFile& operator=(const EditFile&) = delete;

  // False, with errno set, when the folder or file could not be made.
  bool made() const { return file_ >= 0; }
  // The file's name as the core's text (the name asked for when none was made).
  const std::string& name() const { return name_; }
  // Writes the text as the file's whole content; false with errno set.
  bool write_content(const std::string& text);
  // What the file holds now; none, with errno set, when it cannot be read.
  std::optional<std::string> read() const;

 private:
  std::string folder_path_;
  std::string file_name_;  // in the folder, the system's text
  std::string name_;
  int folder_ = -1;
  int file_ = -1;
};
// Removes the file; false with errno set when it cannot.
bool file_remove(const std::string& name);
