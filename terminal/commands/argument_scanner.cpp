// The arguments of backslash commands, one at a time. Text is stepped by whole
// characters of the client encoding, so a Shift_JIS trail byte equal to a
// backslash or a quote never acts as one.

#include "terminal/commands/argument_scanner.h"

#include <libpq-fe.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/runtime.h"
#include "platform/shell.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/quoted_variables.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/block_writer.h"
#include "terminal/text/shift_jis.h"

namespace {

bool is_whitespace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

void report_parse_error(const Terminal& terminal, const char*& cursor, bool* parse_error) {
  if (parse_error != nullptr) *parse_error = true;
  report_error(terminal, "行末でパースエラーを検出しました。\n");
  cursor += std::strlen(cursor);
}

// The closing quote after `open`: the first `quote` reached after an even run of
// backslashes. Inside a double-quoted name `""` stands for one `"`, as the
// server quotes names, and does not end it. Null when the text ends first.
const char* closing_quote_of_argument(const Terminal& terminal, const char* open, char quote) {
  int backslash_run = 0;
  for (const char* p = open + 1; *p != '\0';
       p += character_length(p, terminal.session.client_encoding)) {
    if (*p == quote && backslash_run % 2 == 0) {
      if (quote != '"' || p[1] != '"') return p;
      ++p;  // the doubled quote's second half; the step passes it
      backslash_run = 0;
      continue;
    }
    backslash_run = *p == '\\' ? backslash_run + 1 : 0;
  }
  return nullptr;
}

// The end of a plain word or a variable name: the next whitespace or the end.
const char* word_end(const Terminal& terminal, const char* start) {
  const char* p = start;
  while (*p != '\0' && !is_whitespace(*p))
    p += character_length(p, terminal.session.client_encoding);
  return p;
}

std::string folded_to_lower_case(const Terminal& terminal, const char* start, const char* end) {
  std::string word(start, end);
  for (std::size_t i = 0; i < word.size();
       i += character_length(word.c_str() + i, terminal.session.client_encoding))
    if (word[i] >= 'A' && word[i] <= 'Z') word[i] = static_cast<char>(word[i] - 'A' + 'a');
  return word;
}

std::string variable_value(const Terminal& terminal, const std::string& name) {
  if (!variable_name_is_valid(name.c_str())) return "";
  const char* value = terminal_variable(terminal, name.c_str());
  return value != nullptr ? value : "";
}

// ":{?name}" at `start`: TRUE or FALSE, whether the variable is set; the
// cursor goes past the "}". None when the text is no such test.
std::optional<std::string> variable_test(const Terminal& terminal, const char* start,
                                         const char*& cursor) {
  if (start[1] != '{' || start[2] != '?') return std::nullopt;
  const char* close = std::strchr(start + 3, '}');
  if (close == nullptr) return std::nullopt;
  const std::string name(start + 3, close);
  if (name.empty() || !variable_name_is_valid(name.c_str())) return std::nullopt;
  cursor = close + 1;
  return terminal_variable(terminal, name.c_str()) != nullptr ? "TRUE" : "FALSE";
}

// Standard output of the command, one final newline removed; empty, after a
// message, when it cannot be started, read or closed.
std::string command_output(const Terminal& terminal, const std::string& command) {
  FILE* pipe = shell_pipe_open(command, "r");
  if (pipe == nullptr) {
    report_error(terminal, "%s: %s\n", command.c_str(), std::strerror(errno));
    return "";
  }
  std::string output;
  int error = 0;
  char chunk[512];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe);
    output.append(chunk, got);
    if (std::ferror(pipe)) {
      error = errno_or_eio();
      break;
    }
    if (got < sizeof chunk) break;
  }
  if (pipe_close(pipe) == -1 && error == 0) error = errno;
  if (error != 0) {
    report_error(terminal, "%s: %s\n", command.c_str(), std::strerror(error));
    return "";
  }
  output.resize(std::strlen(output.c_str()));
  if (!output.empty() && output.back() == '\n') output.pop_back();
  return sjis_from_command_output(output);
}

// The leading bytes of `text` (at most `limit`) that strtol in base 0
// could take, so that a number never reads past the given length.
std::string number_text(const char* text, std::size_t limit) {
  std::size_t n = 0;
  while (n < limit && text[n] != '\0' &&
         (std::strchr("0123456789abcdefABCDEFxX", text[n]) != nullptr))
    ++n;
  return std::string(text, n);
}

}  // namespace

std::optional<std::string> scan_argument(const Terminal& terminal, const char*& cursor,
                                         ScanMode mode, char* quote_kind, bool* parse_error) {
  if (parse_error != nullptr) *parse_error = false;
  if (quote_kind != nullptr) *quote_kind = 0;
  if (cursor == nullptr) return std::nullopt;
  while (is_whitespace(*cursor)) ++cursor;
  const char* start = cursor;
  switch (*start) {
    case '\0':
    case '\\': return std::nullopt;
    case '"': {
      const char* close = closing_quote_of_argument(terminal, start, '"');
      if (close == nullptr) {
        report_parse_error(terminal, cursor, parse_error);
        return std::nullopt;
      }
      cursor = close + 1;
      if (quote_kind != nullptr) *quote_kind = '"';
      if (mode == ScanMode::ScanIdentifier)
        return dequoted_name(std::string_view(start, close + 1 - start),
                             terminal.session.client_encoding);
      return std::string(start, close + 1);
    }
    case '\'': {
      const char* close = closing_quote_of_argument(terminal, start, '\'');
      if (close == nullptr) {
        report_parse_error(terminal, cursor, parse_error);
        return std::nullopt;
      }
      cursor = close + 1;
      if (quote_kind != nullptr) *quote_kind = '\'';
      return decode_quoted_text(start + 1, static_cast<std::size_t>(close - start - 1),
                                terminal.session.client_encoding);
    }
    case ':': {
      if (std::optional<std::string> test = variable_test(terminal, start, cursor)) return test;
      const char* end = word_end(terminal, start + 1);
      cursor = end;
      const std::string name(start + 1, end);
      // :'name' and :"name": quoted for the server; unset, as typed.
      if (name.size() > 2 && (name[0] == '\'' || name[0] == '"') && name.back() == name[0]) {
        const std::string inner = name.substr(1, name.size() - 2);
        if (variable_name_is_valid(inner.c_str()))
          return quoted_variable(terminal.variables.get(), terminal.session, terminal.reporter,
                                 inner, name[0])
              .value_or(std::string(start, end));
      }
      return variable_value(terminal, name);
    }
    case '`': {
      const char* close = start + 1;
      while (*close != '\0' && *close != '`')
        close += character_length(close, terminal.session.client_encoding);
      if (*close == '\0') {
        report_parse_error(terminal, cursor, parse_error);
        return std::nullopt;
      }
      cursor = close + 1;
      if (quote_kind != nullptr) *quote_kind = '`';
      return command_output(terminal, std::string(start + 1, close));
    }
    case '|':
      if (mode == ScanMode::ScanTarget) {
        cursor += std::strlen(cursor);
        return std::string(start, cursor);
      }
      break;
    default: break;
  }
  const char* end = word_end(terminal, start);
  cursor = end;
  if (mode == ScanMode::ScanIdentifier) return folded_to_lower_case(terminal, start, end);
  return std::string(start, end);
}

void skip_arguments(const Terminal& terminal, const char*& cursor) {
  if (cursor == nullptr) return;
  for (;;) {
    while (is_whitespace(*cursor)) ++cursor;
    const char* start = cursor;
    const char* close = nullptr;
    switch (*start) {
      case '\0':
      case '\\': return;
      case '"':
      case '\'': close = closing_quote_of_argument(terminal, start, *start); break;
      case '`':
        close = start + 1;
        while (*close != '\0' && *close != '`')
          close += character_length(close, terminal.session.client_encoding);
        if (*close == '\0') close = nullptr;
        break;
      default: cursor = word_end(terminal, start); continue;
    }
    // An unterminated quote takes the rest of the line, as it does when read.
    cursor = close != nullptr ? close + 1 : start + std::strlen(start);
  }
}

std::string dequoted_name(std::string_view argument, int encoding) {
  if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"')
    return std::string(argument);
  const std::string_view inside = argument.substr(1, argument.size() - 2);
  std::string name;
  name.reserve(inside.size());
  for (std::size_t at = 0; at < inside.size();) {
    const std::size_t size = character_length(inside.data() + at, inside.size() - at, encoding);
    name.append(inside.data() + at, size);
    at += inside[at] == '"' && at + 1 < inside.size() && inside[at + 1] == '"' ? 2 : size;
  }
  return name;
}

std::string decode_quoted_text(const char* text, std::size_t length, int encoding) {
  std::string value;
  value.reserve(strnlen(text, length));
  bool escape_pending = false;
  std::size_t used = 0;
  while (used < length && text[used] != '\0') {
    const char* p = text + used;
    const std::size_t remaining = length - used;
    if (escape_pending && *p >= '0' && *p <= '9') {
      const std::string digits = number_text(p, remaining);
      char* end = nullptr;
      const long number = std::strtol(digits.c_str(), &end, 0);
      const char byte = static_cast<char>(number & 0xFF);
      // A NUL ends the text, as it would end any C string.
      if (byte == '\0') break;
      value.push_back(byte);
      used += static_cast<std::size_t>(end - digits.c_str());
      escape_pending = false;
      continue;
    }
    const std::size_t size = character_length(p, remaining, encoding);
    if (escape_pending) {
      switch (*p) {
        case 'n': value.push_back('\n'); break;
        case 't': value.push_back('\t'); break;
        case 'b': value.push_back('\b'); break;
        case 'r': value.push_back('\r'); break;
        case 'f': value.push_back('\f'); break;
        default: value.append(p, size); break;
      }
      escape_pending = false;
    } else if (*p == '\\') {
      escape_pending = true;
    } else {
      value.append(p, size);
    }
    used += size;
  }
  return value;
}
