// Prompts built from the templates PROMPT1, PROMPT2 and PROMPT3.

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/runtime.h"
#include "terminal/core/line_input.h"
#include "terminal/core/terminal_state.h"

namespace {

constexpr std::size_t kPromptLimit = 256;
// fgets with this size keeps at most 254 bytes of the command's first line.
constexpr int kCommandLineBuffer = 255;

const char* prompt_template(PromptKind kind) {
  switch (kind) {
    case AwaitingStatement:
      return terminal_variable("PROMPT1");
    case InsideStatement:
    case InsideComment:
    case InsideSingleQuotes:
    case InsideDoubleQuotes:
    case InsideParentheses:
      return terminal_variable("PROMPT2");
    case CopyDataLine:
      return terminal_variable("PROMPT3");
  }
  return "? ";
}

std::string kind_character(PromptKind kind) {
  switch (kind) {
    case AwaitingStatement:
      if (!terminal.connection) return "!";
      return terminal_flag("SINGLELINE") ? "^" : "=";
    case InsideStatement:
      return "-";
    case InsideComment:
      return "*";
    case InsideSingleQuotes:
      return "'";
    case InsideDoubleQuotes:
      return "\"";
    case InsideParentheses:
      return "(";
    case CopyDataLine:
      break;
  }
  return "";
}

std::string cut(const char* text) {
  if (text == nullptr) return "";
  return std::string(text, strnlen(text, kPromptLimit));
}

// A Unix-domain socket folder is not a host: a local connection shows none.
std::string connection_host() {
  PGconn* connection = terminal.connection.get();
  if (connection == nullptr) return "";
  const char* host = PQhost(connection);
  if (host == nullptr || host[0] == '/') return "";
  return cut(host);
}

std::string home_or_database() {
  PGconn* connection = terminal.connection.get();
  if (connection == nullptr) return "";
  const char* database = PQdb(connection);
  const char* user = PQuser(connection);
  const char* default_database = std::getenv("PGDATABASE");
  if (database == nullptr) return "";
  if ((user != nullptr && std::strcmp(database, user) == 0) ||
      (default_database != nullptr && std::strcmp(default_database, database) == 0))
    return "~";
  return cut(database);
}

std::string command_first_line(const std::string& command) {
  FILE* pipe = pipe_open(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char line[kCommandLineBuffer] = {};
  std::string text;
  if (std::fgets(line, sizeof line, pipe) != nullptr) {
    text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
  }
  pipe_close(pipe);
  return text;
}

// The text up to the closing byte; without one the rest of the template.
// `cursor` is left on the closing byte, or on the terminator. A back quote is
// looked for by whole characters (チ ends in a back quote byte); a colon is
// never a second byte, so it is looked for byte by byte, and a stray lead
// byte cannot hide it.
std::string enclosed_text(const char*& cursor, char closing) {
  const char* end = cursor;
  while (*end != '\0' && *end != closing) {
    const int length = closing == '`' ? PQmblen(end, terminal.client_encoding) : 1;
    for (int i = 0; i < length && *end != '\0'; ++i) ++end;
  }
  std::string text(cursor, end);
  cursor = end;
  return text;
}

// Expands the escape whose letter `cursor` points at; leaves `cursor` on the
// escape's last byte, or on the template's terminator when it used the rest.
std::string expand_escape(const char*& cursor, PromptKind kind) {
  PGconn* connection = terminal.connection.get();
  const char letter = *cursor;
  switch (letter) {
    case '%':
      return "%";
    case '/':
      return connection != nullptr ? cut(PQdb(connection)) : "";
    case '~':
      return home_or_database();
    case 'M':
      return connection_host();
    case 'm': {
      std::string host = connection_host();
      return host.substr(0, host.find('.'));
    }
    case '>': {
      if (connection == nullptr) return "";
      return cut(PQport(connection));
    }
    case 'n':
      return connection != nullptr ? cut(PQuser(connection)) : "";
    case '#':
      return terminal.user_is_superuser ? "#" : ">";
    case 'R':
      return kind_character(kind);
    case '?':
      return "";
    case ':': {
      ++cursor;
      std::string name = enclosed_text(cursor, ':');
      return cut(terminal_variable(name.c_str()));
    }
    case '`': {
      ++cursor;
      return command_first_line(enclosed_text(cursor, '`'));
    }
    default:
      break;
  }
  if (letter >= '0' && letter <= '9') {
    char* end = nullptr;
    const long value = std::strtol(cursor, &end, 0);
    cursor = end - 1;
    const char byte = static_cast<char>(static_cast<unsigned long>(value) % 256);
    return byte == '\0' ? "" : std::string(1, byte);
  }
  return std::string(1, letter);
}

}  // namespace

const char* expand_prompt(PromptKind kind) {
  static char prompt[kPromptLimit + 1];
  std::size_t used = 0;
  const char* source = prompt_template(kind);
  if (source == nullptr) source = "";
  for (const char* cursor = source; *cursor != '\0' && used < kPromptLimit; ++cursor) {
    std::string piece;
    if (*cursor == '%') {
      ++cursor;
      if (*cursor == '\0') break;
      piece = expand_escape(cursor, kind);
    } else {
      piece.assign(1, *cursor);
    }
    const std::size_t room = kPromptLimit - used;
    const std::size_t length = piece.size() < room ? piece.size() : room;
    std::memcpy(prompt + used, piece.data(), length);
    used += length;
    if (*cursor == '\0') break;
  }
  prompt[used] = '\0';
  return prompt;
}
