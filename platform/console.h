#pragma once
// The console boundary. The terminal reads and writes Shift_JIS; when the
// system's charset (system_text.h) is not Shift_JIS, text is converted there
// and only there: standard output and standard error into a terminal, a pipe
// or a file alike, standard input only from a terminal (piped or redirected
// input is content, taken as its bytes). KELM_CONSOLE_CONVERSION=off turns the
// console's conversion off (the other doors still convert).

#include <iconv.h>
#include <termios.h>

#include <cstdio>
#include <optional>
#include <string>

// Replaces stdout and stderr (and stdin) with converting streams where they are
// UTF-8 terminals. Called once, first thing in main.
void console_install();
// Whether text typed at or written to the console is converted.
bool console_converts();
// Text typed at the console (already read, e.g. by the line editor) as Shift_JIS.
// None, after a message on standard error, when a character has no Shift_JIS form.
std::optional<std::string> console_input_to_cp932(const std::string& typed);
// Reports, as typed input is reported, a character (in the system's charset)
// that has no Shift_JIS form.
void console_report_without_shift_jis(const std::string& character);
// The same without a message: none when a character has no Shift_JIS form.
std::optional<std::string> console_text_to_cp932(const std::string& text);
// Shift_JIS text in the console's charset (unchanged when not converting).
std::string console_output_from_cp932(const std::string& text);
// The client encoding in force, as iconv names it (null or "CP932" for
// Shift_JIS): the charset of content. Typed lines (statements are content)
// are converted to it, and so are results written inside a
// ConsoleContentScope; the program's own texts stay Shift_JIS.
void console_set_content_charset(const char* charset);
// Typed text as content; none, after the message typed input gets, when a
// character has no form in the content charset.
std::optional<std::string> console_input_to_content(const std::string& typed);
// While it lives, what is written to standard output (and a pager opened
// then) is content: converted from the content charset. Flushes at both ends.
class ConsoleContentScope {
 public:
  ConsoleContentScope();
  ~ConsoleContentScope();
  ConsoleContentScope(const ConsoleContentScope&) = delete;
  ConsoleContentScope& operator=(const ConsoleContentScope&) = delete;

 private:
  iconv_t saved_ = reinterpret_cast<iconv_t>(-1);
  bool swapped_ = false;
  bool was_open_ = false;  // scopes nest
};
// The pager's pipe: converting when the pager writes to a converting console.
FILE* console_open_pager(const char* command);
// Waits for the pager; its wait status as pipe_close gives it.
int console_close_pager(FILE* pipe);

// The descriptor under a standard stream, also when it was swapped for a
// converting one.
int console_stream_descriptor(FILE* stream);
// Whether the stream (a converting one included) is a terminal.
bool stream_is_terminal(FILE* stream);
// Where content bytes meant for the stream go unconverted (COPY data, which
// another run reads back from its standard input as it was): standard output
// into a pipe or file is flushed and its unconverted stream given; a terminal
// shows them as it shows everything, and any other stream is the stream.
FILE* console_content_stream(FILE* stream);

// Holds a terminal in key-by-key mode without echo for its lifetime, so that
// keys typed ahead of console_getch are not echoed either: the controlling
// terminal, or the terminal on the descriptor given (nothing when it is none).
// Holders nest; the outermost one chooses the terminal.
class ConsoleKeys {
 public:
  ConsoleKeys();
  explicit ConsoleKeys(int fd);
  ~ConsoleKeys();
  ConsoleKeys(const ConsoleKeys&) = delete;
  ConsoleKeys& operator=(const ConsoleKeys&) = delete;
};

// One key from the terminal of the ConsoleKeys in force (else the controlling
// terminal), without echo or line buffering; Enter is 13. Without a terminal
// the read ends as if Enter were pressed.
int console_getch();

// The controlling terminal (/dev/tty), where start-up asks its questions
// whatever the standard streams are: whether there is one, Shift_JIS text
// written to it (converted as the console is), and one echoed line typed at it
// as Shift_JIS (none without a terminal or at its end).
bool console_tty_present();
bool console_tty_write(const std::string& text);
std::optional<std::string> console_tty_read_line();
// The same, with the terminal's echo off while it is typed (a password); the
// question is written once the echo is off, so that keys typed as soon as it
// shows never appear.
std::optional<std::string> console_tty_read_secret(const std::string& question);

// Gives the terminal of the ConsoleKeys in force its modes back at once, for a
// process about to end without running destructors; safe in a signal handler.
void console_keys_restore();

// Turns the terminal's echo off for its lifetime (no effect without a terminal).
class ConsoleEchoOff {
 public:
  ConsoleEchoOff();
  ~ConsoleEchoOff();
  ConsoleEchoOff(const ConsoleEchoOff&) = delete;
  ConsoleEchoOff& operator=(const ConsoleEchoOff&) = delete;

 private:
  int fd_ = -1;
  bool restore_ = false;
  termios saved_{};
};
