// The statement splitter, stepped one whole character at a time: with the
// Shift_JIS client encoding the second byte of a double-byte character may
// equal a backslash, a quote or a semicolon and must never act as one.

#include "terminal/core/statement_scanner.h"

#include <libpq-fe.h>

#include <algorithm>

namespace {

std::size_t char_length_at(const LineScan& line, std::size_t at) {
  if (at >= line.text.size()) return 0;
  return character_length(line.text.data() + at, line.text.size() - at, line.encoding);
}

void advance(LineScan& line) {
  line.previous_length = line.char_length;
  line.position += line.char_length;
  line.char_length = char_length_at(line, line.position);
}

// Steps onto the second byte of a two-character token ("/*", "*/"); the
// following advance then steps over it.
void step_into_pair(LineScan& line) {
  line.position += line.char_length;
  line.char_length = char_length_at(line, line.position);
}

char byte_after_current(const LineScan& line) {
  const std::size_t next = line.position + line.char_length;
  return next < line.text.size() ? line.text[next] : '\0';
}

bool is_name_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Replaces count bytes at `at` by replacement, keeping the substituted ends in step.
void replace_text(LineScan& line, std::size_t at, std::size_t count, std::string_view replacement) {
  line.text.replace(at, count, replacement);
  for (std::size_t& end : line.substituted_ends) {
    if (end >= at + count) {
      end = end - count + replacement.size();
    } else if (end > at) {
      end = at + replacement.size();
    }
  }
}

void leave_finished_substitutions(LineScan& line) {
  while (!line.substituted_ends.empty() && line.substituted_ends.back() <= line.position) {
    line.substituted_ends.pop_back();
  }
  if (line.substituted_ends.empty()) line.substitution_stopped = false;
}

enum class Substitution { Done, NotFound, Refused, RefusedFirst };

// The colon at position is followed by a name.
Substitution substitute_variable(LineScan& line, const VariableLookup& lookup) {
  const std::size_t name_start = line.position + 1;
  std::size_t name_end = name_start;
  while (name_end < line.text.size() && is_name_byte(line.text[name_end])) ++name_end;
  std::string name = line.text.substr(name_start, name_end - name_start);
  const char* value = lookup ? lookup(name) : nullptr;
  if (value == nullptr) return Substitution::NotFound;

  const bool nested = !line.substituted_ends.empty();
  if (nested && line.substitution_stopped) return Substitution::Refused;
  if (line.substituted_ends.size() >= kMaxSubstitutionDepth) {
    line.substitution_stopped = true;
    line.runaway_name = std::move(name);
    return Substitution::RefusedFirst;
  }

  const std::string_view replacement(value);
  replace_text(line, line.position, name_end - line.position, replacement);
  std::size_t end = line.position + replacement.size();
  if (nested) end = std::min(end, line.substituted_ends.back());
  line.substituted_ends.push_back(end);
  line.char_length = char_length_at(line, line.position);
  return Substitution::Done;
}

// "--" at position: the comment runs to the end of the line. An edited query
// buffer is scanned as one line that holds newlines, so there the comment
// ends at the next newline and the text after it is kept.
void cut_dash_comment(LineScan& line) {
  const std::size_t newline = line.text.find('\n', line.position);
  if (newline == std::string::npos) {
    replace_text(line, line.position, line.text.size() - line.position, {});
    line.char_length = 0;
    return;
  }
  replace_text(line, line.position, newline - line.position, {});
  line.char_length = char_length_at(line, line.position);
}

// "\;" and "\:" stand for the plain byte: the backslash goes, the byte stays,
// and the scan goes on with the character after it.
void remove_escaping_backslash(LineScan& line) {
  const std::size_t backslash = line.position - line.previous_length;
  replace_text(line, backslash, 1, {});
  line.previous_length = 1;
  line.char_length = char_length_at(line, line.position);
}

}  // namespace

LineScan start_line_scan(std::string text, int encoding) {
  LineScan line;
  line.text = std::move(text);
  line.encoding = encoding;
  line.char_length = char_length_at(line, 0);
  return line;
}

ScanStop scan_line(StatementScanState& state, LineScan& line, const VariableLookup& lookup) {
  while (line.position < line.text.size()) {
    leave_finished_substitutions(line);
    const std::size_t position = line.position;
    const bool after_backslash =
        position > 0 && line.text[position - line.previous_length] == '\\';
    state.backslash_run = after_backslash ? state.backslash_run + 1 : 0;
    const char current = line.text[position];
    const char next = byte_after_current(line);

    if (state.quote != 0) {
      if (current == state.quote && state.backslash_run % 2 == 0) state.quote = 0;
    } else if (state.in_comment) {
      if (current == '*' && next == '/') {
        if (state.comment_depth > 0) {
          --state.comment_depth;
        } else {
          state.in_comment = false;
          step_into_pair(line);
        }
      } else if (current == '/' && next == '*') {
        ++state.comment_depth;
      }
    } else if (current == '/' && next == '*') {
      state.in_comment = true;
      state.comment_depth = 0;
      step_into_pair(line);
    } else if ((current == '\'' || current == '"') && !after_backslash) {
      state.quote = current;
    } else if (current == '-' && next == '-') {
      cut_dash_comment(line);
      if (line.char_length == 0) return ScanStop::LineEnd;
    } else if (current == '(') {
      ++state.parenthesis_depth;
    } else if (current == ')' && state.parenthesis_depth > 0) {
      --state.parenthesis_depth;
    } else if (current == ':' && !after_backslash) {
      const bool after_colon = position > 0 && line.text[position - line.previous_length] == ':';
      if (is_name_byte(next) && !after_colon) {
        switch (substitute_variable(line, lookup)) {
          case Substitution::Done:
            continue;  // the value is scanned like typed text
          case Substitution::RefusedFirst:
            advance(line);
            return ScanStop::SubstitutionLimit;
          case Substitution::NotFound:
          case Substitution::Refused:
            break;
        }
      }
    } else if (current == ';' && !after_backslash) {
      if (state.parenthesis_depth == 0) return ScanStop::StatementEnd;
    } else if (after_backslash && (current == ';' || current == ':')) {
      remove_escaping_backslash(line);
      continue;
    } else if (after_backslash) {
      state.parenthesis_depth = 0;
      return ScanStop::BackslashCommand;
    } else if (current == '\\' && position + 1 == line.text.size()) {
      // A backslash alone at the end of a line is an empty (unknown) command;
      // left in the text it would spoil the next statement.
      state.parenthesis_depth = 0;
      line.position = line.text.size();
      line.char_length = 0;
      return ScanStop::BackslashCommand;
    }
    advance(line);
  }
  return ScanStop::LineEnd;
}

std::string_view text_before_stop(const LineScan& line, ScanStop stop) {
  std::size_t end = line.position;
  if (stop == ScanStop::BackslashCommand && end > 0) --end;  // the backslash
  if (stop == ScanStop::LineEnd || stop == ScanStop::SubstitutionLimit) end = line.text.size();
  if (end <= line.consumed) return {};
  return std::string_view(line.text).substr(line.consumed, end - line.consumed);
}

const char* command_text(const LineScan& line) {
  return line.text.c_str() + std::min(line.position, line.text.size());
}

std::string_view remaining_text(const LineScan& line) {
  if (line.consumed >= line.text.size()) return {};
  return std::string_view(line.text).substr(line.consumed);
}

void resume_after_statement(LineScan& line) {
  line.consumed = line.position + 1;
  advance(line);
}

void resume_after_command(LineScan& line, std::size_t end) {
  end = std::clamp(end, std::min(line.position, line.text.size()), line.text.size());
  // A backslash that ends the command at the end of the line starts nothing
  // more; kept as text it would spoil the next statement.
  if (end + 1 == line.text.size() && line.text[end] == '\\') end = line.text.size();
  line.consumed = end;
  line.position = end;
  line.char_length = char_length_at(line, end);
  if (end < line.text.size()) advance(line);
}

bool has_visible_text(std::string_view text) {
  return text.find_first_not_of(" \t\n\r") != std::string_view::npos;
}
