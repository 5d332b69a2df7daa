#pragma once
// Reading lines from the console or a stream, and building prompts.

#include <cstdio>
#include <optional>
#include <string>

#include "terminal/core/terminal_state.h"

enum class PromptKind {
  AwaitingStatement = 0,
  InsideStatement = 1,
  InsideComment = 2,
  InsideSingleQuotes = 3,
  InsideDoubleQuotes = 4,
  InsideParentheses = 5,
  CopyDataLine = 6,
  InsideDollarQuotes = 7,
  InsideAtomicBlock = 8,
};

// Prints the prompt and returns the typed line without its newline; none at
// end of input, and none when an interrupt (Ctrl-C) or a signal that ends the
// run broke off the typing.
std::optional<std::string> read_interactive_line(InputSource& input, const Reporter& reporter,
                                                 const char* prompt);
// Whether the typing was broken off by an interrupt: the line is dropped and
// a fresh prompt comes (after a signal that ends the run, the input ends).
bool typed_line_interrupted();
// Next line of the stream without its newline, of any length, its NUL bytes
// dropped (after the message); none at end of input.
// The stream's first line decides its line ends: when it ends in CR LF, the
// CR before each LF is dropped (Windows text); when in LF alone, every CR is data.
// A NUL dropped is reported at the input's position (the reporter's input:
// `input` is the one being read, whose line-end decisions it keeps).
// The line takes the storage of `storage` (a string no longer needed), so that
// a loop of lines need not allocate one for each. *read (when given) tells
// how the read went.
struct LineRead {
  // The error number of the read that made read_file_line give none, or 0
  // when the stream had really ended.
  int error = 0;
  // Whether the line lost the CR of its CR LF line end (a reader that must
  // put it back where the line end was data, as inside a quoted CSV field).
  bool dropped_cr = false;
};
std::optional<std::string> read_file_line(InputSource& input, const Reporter& reporter,
                                          FILE* stream, std::string storage = {},
                                          LineRead* read = nullptr);
// Drops the NUL bytes of a line, which would cut it short wherever it is used
// as C text; true when there were any, to be reported with this message.
bool drop_nul_bytes(std::string& line);
inline constexpr const char* kNulBytesDropped = "入力行の NUL 文字を無視しました。\n";

// The decision for a stream, for a reader that finds lines by itself.
LineEnds decide_line_ends(LineEnds decided, const char* line, std::size_t length_with_newline);
// What the stream's first line decided, for a reader that takes lines of it
// in place; Undecided before its first line.
LineEnds stream_line_ends(InputSource& input, FILE* stream);

// The time a stream is read as one input (a script, \i, standard input): its
// line-end decision lives as long as this and is forgotten after, so that a
// later stream at the same address decides anew. Scopes nest; the outermost
// one of a stream owns its decision.
class StreamLineEndsScope {
 public:
  StreamLineEndsScope(InputSource& input, FILE* stream);
  ~StreamLineEndsScope();
  StreamLineEndsScope(const StreamLineEndsScope&) = delete;
  StreamLineEndsScope& operator=(const StreamLineEndsScope&) = delete;

 private:
  InputSource& input_;
  FILE* stream_;
  bool owner_;
};
// The prompt for the situation, in a static buffer cut at 256 bytes: the
// template among the variables, filled in from the session, the variables and
// the input's \if state.
const char* expand_prompt(const ServerSession& session, const VariableStore* variables,
                          const InputSource& input, PromptKind kind);
// Interactive start on a console: the line editor (unless -n) and its history.
void start_line_input(InputHistory& history, const VariableStore* variables,
                      const std::string& program_name, bool use_line_editing);
// The end of interactive input (\q or end of input): the history is written.
void finish_line_input(InputHistory& history, const VariableStore* variables,
                       const std::string& program_name);
// One answer line from standard input, prompted on standard error.
std::optional<std::string> prompt_for_input(const char* prompt, int max_length, bool echo);
