// \copy: reads its small grammar, sends COPY ... FROM STDIN / TO STDOUT and
// pumps the data between the connection and a local file.

#include "terminal/commands/client_copy.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "terminal/core/copy_pumps.h"
#include "terminal/commands/copy_tokenizer.h"
#include "terminal/core/query_execution.h"
#include "terminal/core/terminal_state.h"
#include "terminal/core/sql_literal.h"

namespace {

constexpr const char* kSeparators = " \t\n\r";
// Longer table names are cut: the server's names once held no more.
constexpr std::size_t kTableNameBytes = 32;

// The argument text, one token after the other (next_token keeps the text).
class CopyTokens {
 public:
  explicit CopyTokens(const char* text) : text_(text) {}

  // quotes: the quote bytes this token may open with, or null for a keyword.
  const char* next(const char* quotes = nullptr, char* quote_used = nullptr) {
    const char* token = next_token(text_, kSeparators, quotes, '\\', quote_used, nullptr,
                                   terminal.client_encoding);
    text_ = nullptr;
    return token;
  }

 private:
  const char* text_;
};

bool is_word(const char* token, const char* word) {
  return token != nullptr && strcasecmp(token, word) == 0;
}

// token: the one that stands where another word was needed, or null at the end.
std::optional<ClientCopyRequest> parse_error(const char* token) {
  if (token == nullptr) {
    report_error("\\copy: parse error at %s%s%s\n", "", "end of line", "");
  } else {
    report_error("\\copy: parse error at %s%s%s\n", "'", token, "'");
  }
  return std::nullopt;
}

bool names_standard_stream(const char* token, char quote_used) {
  return quote_used == 0 && (is_word(token, "stdin") || is_word(token, "stdout"));
}

// A double quote inside the name is doubled, so the name cannot end early.
std::string identifier_body(const std::string& name) {
  std::string body;
  for (char c : name) {
    if (c == '"') body += '"';
    body += c;
  }
  return body;
}

// The text between the single quotes of a literal. Without a connection (when
// nothing can be sent anyway) only the quotes are doubled.
std::optional<std::string> literal_body(const std::string& text, PGconn* connection) {
  bool invalid = false;
  std::string body = sql_literal_body(text, &invalid);
  if (invalid) {
    report_error("\\copy: %s", PQerrorMessage(connection));
    return std::nullopt;
  }
  return body;
}

// The local end of the copy: a named file, closed here, or a standard stream,
// never closed.
class CopyStream {
 public:
  CopyStream(FILE* stream, const std::optional<std::string>& file)
      : stream_(stream), file_(file) {}
  CopyStream(const CopyStream&) = delete;
  CopyStream& operator=(const CopyStream&) = delete;
  ~CopyStream() {
    if (file_ && stream_ != nullptr) std::fclose(stream_);
  }

  FILE* get() const { return stream_; }

  // Closes a named file; false (after a report) when reading or writing it failed,
  // so that rows that never reached the disk do not pass for a finished copy.
  bool finish() {
    if (!file_) return true;
    bool failed = std::ferror(stream_) != 0;
    int error = failed ? EIO : 0;
    if (std::fclose(stream_) != 0 && !failed) {
      failed = true;
      error = errno;
    }
    stream_ = nullptr;
    if (failed) report_error("%s: %s\n", file_->c_str(), std::strerror(error));
    return !failed;
  }

 private:
  FILE* stream_;
  std::optional<std::string> file_;
};

// A directory opens for reading but gives no data, which would load no rows and
// still succeed; it is refused like any file that cannot be read.
FILE* open_local_file(const std::string& name, bool for_reading) {
  FILE* stream = std::fopen(name.c_str(), for_reading ? "r" : "w");
  if (stream != nullptr && for_reading) {
    struct stat status {};
    if (fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode)) {
      std::fclose(stream);
      errno = EISDIR;
      return nullptr;
    }
  }
  return stream;
}

// The copy itself, once the statement is answered; true when it completed.
bool pump_copy_data(const PgResult& result, FILE* stream) {
  PGconn* connection = terminal.connection.get();
  if (!result) {
    report_error("\\copy: %s", PQerrorMessage(connection));
    return false;
  }
  const ExecStatusType status = PQresultStatus(result.get());
  switch (status) {
    case PGRES_COPY_OUT:
      return copy_out_to_stream(connection, stream);
    case PGRES_COPY_IN:
      return copy_in_from_stream(connection, stream, nullptr);
    case PGRES_BAD_RESPONSE:
    case PGRES_NONFATAL_ERROR:
    case PGRES_FATAL_ERROR:
      report_error("\\copy: %s", PQerrorMessage(connection));
      return false;
    default:
      report_error("\\copy: 予期しない応答 (%d)\n", static_cast<int>(status));
      return false;
  }
}

}  // namespace

std::optional<ClientCopyRequest> parse_copy_arguments(const char* arguments) {
  if (arguments == nullptr || *arguments == '\0') {
    report_error("\\copy: 引数が足りません。\n");
    return std::nullopt;
  }
  CopyTokens tokens(arguments);
  ClientCopyRequest request;

  const char* token = tokens.next("\"");
  if (token == nullptr) return parse_error(token);
  request.table = token;

  token = tokens.next();
  if (is_word(token, "with")) {
    token = tokens.next();
    if (!is_word(token, "oids")) return parse_error(token);
    request.oids = true;
    token = tokens.next();
  }

  if (is_word(token, "from")) {
    request.from = true;
  } else if (!is_word(token, "to")) {
    return parse_error(token);
  }

  char quote_used = 0;
  token = tokens.next("'", &quote_used);
  if (token == nullptr) return parse_error(token);
  if (!names_standard_stream(token, quote_used)) request.file = token;

  token = tokens.next();
  if (token == nullptr) return request;
  if (is_word(token, "using")) {
    token = tokens.next();
    if (!is_word(token, "delimiters")) return parse_error(token);
    token = tokens.next("'");
    if (token == nullptr) return parse_error(token);
    request.delimiters = token;
    token = tokens.next();
    if (token == nullptr) return request;
  }

  if (!is_word(token, "with")) return parse_error(token);
  token = tokens.next();
  if (!is_word(token, "null")) return parse_error(token);
  token = tokens.next();
  if (!is_word(token, "as")) return parse_error(token);
  token = tokens.next("'");
  if (token != nullptr) request.null_string = token;
  return request;
}

std::optional<std::string> copy_command_text(const ClientCopyRequest& request,
                                             PGconn* connection) {
  std::string command = "COPY \"";
  command += identifier_body(request.table.substr(0, kTableNameBytes));
  command += "\" ";
  // PostgreSQL 12 and later have no table oids and refuse this clause; the
  // server's error is the answer.
  if (request.oids) command += "WITH OIDS ";
  command += request.from ? "FROM STDIN" : "TO STDOUT";
  if (request.delimiters) {
    std::optional<std::string> body = literal_body(*request.delimiters, connection);
    if (!body) return std::nullopt;
    command += " USING DELIMITERS '" + *body + "'";
  }
  if (request.null_string) {
    std::optional<std::string> body = literal_body(*request.null_string, connection);
    if (!body) return std::nullopt;
    command += " WITH NULL AS '" + *body + "'";
  }
  return command;
}

bool run_client_copy(const char* arguments) {
  std::optional<ClientCopyRequest> request = parse_copy_arguments(arguments);
  if (!request) return false;
  std::optional<std::string> command = copy_command_text(*request, terminal.connection.get());
  if (!command) return false;

  FILE* stream = request->from ? stdin : stdout;
  if (request->file) {
    stream = open_local_file(*request->file, request->from);
    if (stream == nullptr) {
      report_error("%s: %s\n", request->file->c_str(), std::strerror(errno));
      return false;
    }
  }
  CopyStream local_end(stream, request->file);

  PgResult result = exec_internal_query(command->c_str());
  const bool copied = pump_copy_data(result, local_end.get());
  result.reset();
  const bool closed = local_end.finish();
  return copied && closed;
}
