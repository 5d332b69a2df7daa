// Prompts built from the templates PROMPT1, PROMPT2 and PROMPT3.

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/runtime.h"
#include "platform/shell.h"
#include "terminal/core/connection.h"
#include "terminal/core/line_input.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

namespace {

constexpr std::size_t kPromptLimit = 256;
// At most this much of the command's first line is shown.
constexpr std::size_t kCommandLineLimit = 254;

// What a prompt shows: the connection, the variables (the templates, %:name:)
// and whether the input is in an \if branch not taken.
struct PromptSources {
  const ServerSession& session;
  const VariableStore* variables;
  const InputSource& input;
};

const char* prompt_template(const VariableStore* variables, PromptKind kind) {
  switch (kind) {
    case PromptKind::AwaitingStatement: return variable_get(variables, "PROMPT1");
    case PromptKind::InsideStatement:
    case PromptKind::InsideComment:
    case PromptKind::InsideSingleQuotes:
    case PromptKind::InsideDoubleQuotes:
    case PromptKind::InsideParentheses:
    case PromptKind::InsideDollarQuotes:
    case PromptKind::InsideAtomicBlock: return variable_get(variables, "PROMPT2");
    case PromptKind::CopyDataLine: return variable_get(variables, "PROMPT3");
  }
  return "? ";
}

std::string kind_character(const PromptSources& sources, PromptKind kind) {
  // What is typed now is read but not run: that says more than a statement's state.
  const bool branch_not_taken = !sources.input.conditionals.active();
  if (branch_not_taken &&
      (kind == PromptKind::AwaitingStatement || kind == PromptKind::InsideStatement))
    return "@";
  switch (kind) {
    case PromptKind::AwaitingStatement:
      if (!sources.session.connection) return "!";
      return variable_get_bool(sources.variables, Setting::SingleLine) ? "^" : "=";
    case PromptKind::InsideStatement: return "-";
    case PromptKind::InsideComment: return "*";
    case PromptKind::InsideSingleQuotes: return "'";
    case PromptKind::InsideDoubleQuotes: return "\"";
    case PromptKind::InsideParentheses: return "(";
    case PromptKind::InsideDollarQuotes: return "$";
    case PromptKind::InsideAtomicBlock: return "B";
    case PromptKind::CopyDataLine: break;
  }
  return "";
}

// Where the transaction stands: nothing outside a block, "*" inside one, "!"
// in a failed one, "?" when it cannot be known (no connection, or one busy
// or broken).
const char* transaction_mark(PGconn* connection) {
  if (connection == nullptr) return "?";
  switch (PQtransactionStatus(connection)) {
    case PQTRANS_IDLE: return "";
    case PQTRANS_INTRANS: return "*";
    case PQTRANS_INERROR: return "!";
    case PQTRANS_ACTIVE:
    case PQTRANS_UNKNOWN: return "?";
  }
  return "?";
}

// Every cut ends on a character boundary.
std::size_t whole_characters(const ServerSession& session, const char* text, std::size_t size,
                             std::size_t limit) {
  return boundary_cut(text, size, limit, session.client_encoding);
}

std::string cut(const ServerSession& session, const char* text) {
  if (text == nullptr) return "";
  const std::size_t size = strnlen(text, kPromptLimit + 1);
  return std::string(text, whole_characters(session, text, size, kPromptLimit));
}

// A Unix-domain socket folder is not a host: a local connection shows none.
std::string connection_host(const ServerSession& session) {
  PGconn* connection = session.connection.get();
  if (connection == nullptr) return "";
  const char* host = PQhost(connection);
  if (host == nullptr || host[0] == '/') return "";
  return cut(session, host);
}

std::string home_or_database(const ServerSession& session) {
  PGconn* connection = session.connection.get();
  if (connection == nullptr) return "";
  const char* database = PQdb(connection);
  const char* user = PQuser(connection);
  const char* default_database = std::getenv("PGDATABASE");
  if (database == nullptr) return "";
  if ((user != nullptr && std::strcmp(database, user) == 0) ||
      (default_database != nullptr && std::strcmp(default_database, database) == 0))
    return "~";
  return cut(session, connection_database_name(connection).c_str());
}

std::string command_first_line(const ServerSession& session, const std::string& command) {
  FILE* pipe = shell_pipe_open(command, "r");
  if (pipe == nullptr) return "";
  std::string text;
  for (int c; text.size() <= kCommandLineLimit && (c = std::fgetc(pipe)) != EOF && c != '\n';)
    text.push_back(static_cast<char>(c));
  pipe_close(pipe);
  // The output ends at a NUL, as text read into a C buffer would.
  text.resize(std::strlen(text.c_str()));
  text = sjis_from_command_output(text);
  text.resize(whole_characters(session, text.data(), text.size(), kCommandLineLimit));
  return text;
}

// The text up to the closing byte; without one the rest of the template.
// `cursor` is left on the closing byte, or on the terminator. A back quote is
// looked for by whole characters (チ ends in a back quote byte); a colon is
// never a second byte, so it is looked for byte by byte, and a stray lead
// byte cannot hide it.
std::string enclosed_text(const ServerSession& session, const char*& cursor, char closing) {
  const char* end = cursor;
  while (*end != '\0' && *end != closing) {
    end += closing == '`' ? character_length(end, session.client_encoding) : 1;
  }
  std::string text(cursor, end);
  cursor = end;
  return text;
}

// Expands the escape whose letter `cursor` points at; leaves `cursor` on the
// escape's last byte, or on the template's terminator when it used the rest.
std::string expand_escape(const PromptSources& sources, const char*& cursor, PromptKind kind) {
  PGconn* connection = sources.session.connection.get();
  const char letter = *cursor;
  switch (letter) {
    case '%': return "%";
    case '/':
      return connection != nullptr
                 ? cut(sources.session, connection_database_name(connection).c_str())
                 : "";
    case '~': return home_or_database(sources.session);
    case 'M': return connection_host(sources.session);
    case 'm': {
      std::string host = connection_host(sources.session);
      return host.substr(0, host.find('.'));
    }
    case '>': {
      if (connection == nullptr) return "";
      return cut(sources.session, PQport(connection));
    }
    case 'n':
      return connection != nullptr ? cut(sources.session, connection_user_name(connection).c_str())
                                   : "";
    case '#': return sources.session.user_is_superuser ? "#" : ">";
    case 'R': return kind_character(sources, kind);
    case 'x': return transaction_mark(connection);
    case '?': return "";
    case ':': {
      ++cursor;
      std::string name = enclosed_text(sources.session, cursor, ':');
      return cut(sources.session, variable_get(sources.variables, name.c_str()));
    }
    case '`': {
      ++cursor;
      return command_first_line(sources.session, enclosed_text(sources.session, cursor, '`'));
    }
    default: break;
  }
  if (letter >= '0' && letter <= '9') {
    char* end = nullptr;
    const long value = std::strtol(cursor, &end, 0);
    cursor = end - 1;
    const char byte = static_cast<char>(static_cast<unsigned long>(value) % 256);
    return byte == '\0' ? "" : std::string(1, byte);
  }
  const std::size_t length = character_length(cursor, sources.session.client_encoding);
  std::string character(cursor, length);
  cursor += length - 1;
  return character;
}

}  // namespace

const char* expand_prompt(const ServerSession& session, const VariableStore* variables,
                          const InputSource& input, PromptKind kind) {
  const PromptSources sources{session, variables, input};
  // The line editor keeps the prompt's pointer while it reads the line.
  static char prompt[kPromptLimit + 1];
  std::size_t used = 0;
  const char* source = prompt_template(variables, kind);
  if (source == nullptr) source = "";
  for (const char* cursor = source; *cursor != '\0' && used < kPromptLimit; ++cursor) {
    std::string piece;
    if (*cursor == '%') {
      ++cursor;
      if (*cursor == '\0') break;
      piece = expand_escape(sources, cursor, kind);
    } else {
      // A double-byte character of the template is copied whole.
      const std::size_t length = character_length(cursor, session.client_encoding);
      piece.assign(cursor, length);
      cursor += length - 1;
    }
    const std::size_t length =
        whole_characters(session, piece.data(), piece.size(), kPromptLimit - used);
    std::memcpy(prompt + used, piece.data(), length);
    used += length;
    // A character that did not fit fills the prompt: nothing after it is shown.
    if (length < piece.size() || *cursor == '\0') break;
  }
  prompt[used] = '\0';
  return prompt;
}
