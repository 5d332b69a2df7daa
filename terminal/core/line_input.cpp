// Lines from the console or from a stream. The console's line editing (the
// platform's line editor) serves interactive input, with the history kept in
// input_history. Questions the terminal asks are answered here too, never
// through the line editor, so no answer reaches the history.

#include "terminal/core/line_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/line_editor.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/input_history.h"
#include "terminal/core/out_of_memory.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/block_writer.h"

namespace {

constexpr std::size_t kKeptBlock = std::size_t{1} << 20;

StreamLineEnds* decision_of(InputSource& input, FILE* stream) {
  auto found = std::find_if(input.line_ends.begin(), input.line_ends.end(),
                            [stream](const StreamLineEnds& d) { return d.stream == stream; });
  return found == input.line_ends.end() ? nullptr : &*found;
}

// Standard input read outside its own loop (by \copy while a script runs)
// keeps its decision for the run; any other stream read outside a scope, of
// which none is known, lets each line decide for itself.
LineEnds line_ends_of(InputSource& input, FILE* stream) {
  if (StreamLineEnds* decision = decision_of(input, stream)) return decision->ends;
  if (stream == stdin) input.line_ends.push_back({stream, LineEnds::Undecided});
  return LineEnds::Undecided;
}

void note_line_ends(InputSource& input, FILE* stream, LineEnds ends) {
  if (StreamLineEnds* decision = decision_of(input, stream)) decision->ends = ends;
}

// The input loop counts a line only once it has it: while its own stream is
// read, the line being read is the one after the count.
void report_for_line_being_read(InputSource& input, const Reporter& reporter, FILE* stream,
                                const char* message) {
  const bool not_yet_counted = stream == input.stream;
  if (not_yet_counted) ++input.line_number;
  report_error(reporter, "%s", message);
  if (not_yet_counted) --input.line_number;
}

}  // namespace

bool drop_nul_bytes(std::string& line) {
  if (line.find('\0') == std::string::npos) return false;
  std::erase(line, '\0');
  return true;
}

std::optional<std::string> read_interactive_line(InputSource& input, const Reporter& reporter,
                                                 const char* prompt) {
  // An interrupt of what ran before the prompt is over with it.
  interrupt_forget();
  std::optional<std::string> line;
  {
    const InterruptibleRead breakable;
    if (line_editor_enabled()) {
      line = line_editor_read(prompt);
    } else {
      std::fputs(prompt, stdout);
      std::fflush(stdout);
      line = read_file_line(input, reporter, stdin);
    }
  }
  if (!interrupt_noted() && !ending_signal_pending()) return line;
  // The line being typed is dropped; the editor has ended its line on the screen.
  if (!line_editor_enabled()) {
    std::clearerr(stdin);
    std::fputc('\n', stdout);
  }
  return std::nullopt;
}

bool typed_line_interrupted() { return interrupt_noted() && !ending_signal_pending(); }

std::optional<std::string> read_file_line(InputSource& input, const Reporter& reporter,
                                          FILE* stream, std::string storage, LineRead* read) {
  LineRead ignored;
  LineRead& outcome = read != nullptr ? *read : ignored;
  // The C library reads the stream in blocks and finds the line end in them;
  // what it leaves in the stream is there for the next reader (COPY data).
  static char* block = nullptr;
  static std::size_t capacity = 0;
  errno = 0;
  const ssize_t got = getline(&block, &capacity, stream);
  outcome = LineRead{};
  if (got < 0) {
    // A line longer than the memory left is the out-of-memory rule's (getline
    // need not mark the stream for it); any other failure is no end of the input.
    if (errno == ENOMEM) out_of_memory();
    if (std::ferror(stream)) outcome.error = errno_or_eio();
  }
  if (got <= 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(got);
  const bool saw_newline = block[size - 1] == '\n';
  if (saw_newline) --size;
  // Storage past the kept size goes back too.
  std::string line = storage.capacity() > kKeptBlock ? std::string() : std::move(storage);
  line.assign(block, size);
  if (std::memchr(block, '\0', size) != nullptr && drop_nul_bytes(line))
    report_for_line_being_read(input, reporter, stream, kNulBytesDropped);
  // Past a long line the block goes back, rather than stay for the whole run.
  if (capacity > kKeptBlock) {
    std::free(block);
    block = nullptr;
    capacity = 0;
  }
  if (!saw_newline && line.empty()) return std::nullopt;
  LineEnds ends = line_ends_of(input, stream);
  if (saw_newline && ends == LineEnds::Undecided) {
    ends = decide_line_ends(ends, line.data(), line.size() + 1);
    note_line_ends(input, stream, ends);
  }
  // A Windows text stream: the CR of a CR LF line end goes, as the Windows
  // run-time delivers it; in an LF stream a CR is data wherever it is.
  if (saw_newline && ends == LineEnds::CrLf && !line.empty() && line.back() == '\r') {
    line.pop_back();
    outcome.dropped_cr = true;
  }
  return line;
}

LineEnds decide_line_ends(LineEnds decided, const char* line, std::size_t length_with_newline) {
  if (decided != LineEnds::Undecided) return decided;
  return length_with_newline >= 2 && line[length_with_newline - 2] == '\r' ? LineEnds::CrLf
                                                                           : LineEnds::Lf;
}

StreamLineEndsScope::StreamLineEndsScope(InputSource& input, FILE* stream)
    : input_(input), stream_(stream), owner_(decision_of(input, stream) == nullptr) {
  if (owner_) input.line_ends.push_back({stream, LineEnds::Undecided});
}

StreamLineEndsScope::~StreamLineEndsScope() {
  if (!owner_) return;
  std::erase_if(input_.line_ends, [this](const StreamLineEnds& d) { return d.stream == stream_; });
}

LineEnds stream_line_ends(InputSource& input, FILE* stream) { return line_ends_of(input, stream); }

void start_line_input(InputHistory& history, const VariableStore* variables,
                      const std::string& program_name, bool use_line_editing) {
  line_editor_enable(use_line_editing);
  input_history_start(history, variables, program_name);
}

void finish_line_input(InputHistory& history, const VariableStore* variables,
                       const std::string& program_name) {
  input_history_finish(history, variables, program_name);
}

std::optional<std::string> prompt_for_input(const char* prompt, int max_length, bool echo) {
  std::string buffer(static_cast<size_t>(max_length) + 2, '\0');
  bool got_line;
  {
    // The echo goes before the question shows: keys typed as soon as it
    // shows are not to appear.
    std::optional<ConsoleEchoOff> quiet;
    if (!echo) quiet.emplace();
    if (prompt != nullptr) {
      fputs(prompt, stderr);
      fflush(stderr);
    }
    got_line = fgets(buffer.data(), max_length, stdin) != nullptr;
  }
  if (!got_line) buffer[0] = '\0';
  buffer.resize(std::strlen(buffer.c_str()));
  if (!buffer.empty() && buffer.back() != '\n') {
    char rest[128];
    while (fgets(rest, sizeof rest, stdin) != nullptr)
      if (rest[std::strlen(rest) - 1] == '\n') break;
  }
  if (!buffer.empty() && buffer.back() == '\n') buffer.pop_back();
  return buffer;
}
