#pragma once
// Reading lines from the console or a stream, and building prompts.

#include <cstdio>
#include <optional>
#include <string>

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

// Prints the prompt and returns the typed line without its newline; none at end of input.
std::optional<std::string> read_interactive_line(const char* prompt);
// Next line of the stream without its newline, of any length; none at end of input.
std::optional<std::string> read_file_line(FILE* stream);
// The prompt for the situation, in a static buffer cut at 256 bytes.
const char* expand_prompt(PromptKind kind);
void start_line_input(bool use_line_editing);
// One answer line from standard input, prompted on standard error.
std::optional<std::string> prompt_for_input(const char* prompt, int max_length, bool echo);
