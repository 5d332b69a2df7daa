// \copy: reads its small grammar, sends COPY ... FROM STDIN / TO STDOUT and
// pumps the data between the connection and a local file.

#include "terminal/commands/client_copy.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/system_text.h"
#include "terminal/commands/copy_tokenizer.h"
#include "terminal/core/connection.h"
#include "terminal/core/copy_pumps.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/server_limits.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/block_writer.h"
#include "terminal/text/shift_jis.h"

namespace {

constexpr const char* kSeparators = " \t\n\r";

// The argument text, one token after the other.
class CopyTokens {
 public:
  CopyTokens(const char* text, int encoding) : tokenizer_(text, encoding) {}

  // quotes: the quote bytes this token may open with, or null for a keyword.
  const char* next(const char* quotes = nullptr, char* quote_used = nullptr) {
    return tokenizer_.next(kSeparators, quotes, '\\', quote_used);
  }

  // The table, perhaps after its schema and an unquoted dot; each name may be
  // double-quoted, and a quoted dot belongs to the name.
  std::vector<CopyTokenizer::NamePart> next_table(std::string* written) {
    return tokenizer_.next_names(kSeparators, '"', '.', '\\', written, "(");
  }

  char peek() { return tokenizer_.peek(kSeparators); }
  // A parenthesised query or column list as written; none when it never closes.
  std::optional<std::string> next_group() { return tokenizer_.next_group(kSeparators); }
  std::string rest() { return tokenizer_.rest(kSeparators); }

 private:
  CopyTokenizer tokenizer_;
};

bool is_word(const char* token, const char* word) {
  return token != nullptr && strcasecmp(token, word) == 0;
}

// token: the one that stands where another word was needed, or null at the end.
std::optional<ClientCopyRequest> parse_error(const Terminal& terminal, const char* token) {
  if (token == nullptr) {
    report_error(terminal, "\\copy: parse error at %s%s%s\n", "", "end of line", "");
  } else {
    report_error(terminal, "\\copy: parse error at %s%s%s\n", "'", token, "'");
  }
  return std::nullopt;
}

// A table or a schema and a table; only a quoted name may be empty (the server
// then says why it is no name).
bool is_table_name(const std::vector<CopyTokenizer::NamePart>& names) {
  if (names.size() > 2) return false;
  for (const CopyTokenizer::NamePart& name : names)
    if (name.text.empty() && !name.quoted) return false;
  return true;
}

bool names_standard_stream(const char* token, char quote_used) {
  return quote_used == 0 && (is_word(token, "stdin") || is_word(token, "stdout"));
}

bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }

// The byte a one-letter escape stands for; any other letter stands for itself.
char escaped_letter(char c) {
  switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;
  }
}

// The text a delimiters or null string stood for where the command was made:
// the server read backslash escapes in every literal (\b \f \n \r \t, up to
// three octal digits, any other character for itself), and a zero byte ended
// the text. Today's server keeps backslashes in standard literals, so the
// bytes meant are sent instead. A second byte 0x5C is no backslash.
std::string escaped_text_meant(const std::string& text, int encoding) {
  std::string meant;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = character_length(text.data() + at, text.size() - at, encoding);
    if (length == 1 && text[at] == '\\') {
      if (++at == text.size()) break;
      if (is_octal_digit(text[at])) {
        unsigned value = 0;
        for (int digits = 0; digits < 3 && at < text.size() && is_octal_digit(text[at]); ++digits)
          value = value * 8 + static_cast<unsigned>(text[at++] - '0');
        if ((value & 0xFF) == 0) break;
        meant += static_cast<char>(value & 0xFF);
        continue;
      }
      length = character_length(text.data() + at, text.size() - at, encoding);
      if (length == 1) {
        meant += escaped_letter(text[at++]);
        continue;
      }
    }
    meant.append(text, at, length);
    at += length;
  }
  return meant;
}

// The text between the single quotes of a literal. Without a connection (when
// nothing can be sent anyway) only the quotes are doubled. None when the text
// is not valid in the encoding; the connection's error message says why.
std::optional<std::string> literal_body(const std::string& text, PGconn* connection, int encoding) {
  bool invalid = false;
  std::string body = sql_literal_body(connection, escaped_text_meant(text, encoding), &invalid);
  if (invalid) return std::nullopt;
  return body;
}

// The local end of the copy: a named file or a program's pipe, closed here,
// or a standard stream, never closed.
class CopyStream {
 public:
  CopyStream(FILE* stream, const ClientCopyRequest& request)
      : stream_(stream), file_(request.file), program_(request.program) {}
  CopyStream(const CopyStream&) = delete;
  CopyStream& operator=(const CopyStream&) = delete;
  ~CopyStream() {
    if (stream_ == nullptr || !file_) return;
    if (program_) {
      pipe_close(stream_);
    } else {
      std::fclose(stream_);
    }
  }

  FILE* get() const { return stream_; }
  bool is_own_file() const { return file_.has_value(); }
  bool is_program() const { return program_; }

  // Waits for the program and says (after a report) when it failed: it could
  // not start, ended with a code other than 0, or a signal ended it. The
  // error number given when the pipe could not be written to the end, else
  // EIO for a failure; 0 when it ended well.
  int close_program(const Terminal& terminal) {
    if (!program_ || stream_ == nullptr) return 0;
    errno = 0;
    const int flush_error = std::fflush(stream_) == 0 ? 0 : errno_or_eio();
    const int status = pipe_close(stream_);
    stream_ = nullptr;
    const int code = exit_code_of(status);
    if (code == 0) return flush_error == EPIPE ? 0 : flush_error;
    if (code == 127 || status == -1) {
      report_error(terminal, "\\copy: プログラム %s を起動できません。\n", file_->c_str());
    } else if (code == -1) {
      report_error(terminal, "\\copy: プログラム %s がシグナルで終わりました。\n", file_->c_str());
    } else {
      report_error(terminal, "\\copy: プログラム %s が終了コード %d で終わりました。\n",
                   file_->c_str(), code);
    }
    program_failed_ = true;
    return EIO;
  }

  // Closes a named file or the program; false (after a report) when reading
  // or writing the stream failed, so that rows that never reached the disk do
  // not pass for a finished copy. error: that of the read or write that
  // failed during the copy, or 0; it is the one named, not a later one of the
  // close.
  bool finish(const Terminal& terminal, int error) {
    if (program_) {
      const int closed = close_program(terminal);
      if (program_failed_) return false;
      if (error == 0) error = closed;
    } else if (file_ && stream_ != nullptr) {
      if (std::fclose(stream_) != 0 && error == 0) error = errno_or_eio();
      stream_ = nullptr;
    }
    // A reader that went away (a closed pipe) ends the output without a word.
    if (error == 0 || ((!file_ || program_) && error == EPIPE)) return true;
    if (file_) {
      report_error(terminal, "%s: %s\n", file_->c_str(), std::strerror(error));
    } else {
      report_error(terminal, "\\copy: %s\n", std::strerror(error));
    }
    return false;
  }

 private:
  FILE* stream_;
  std::optional<std::string> file_;
  bool program_;
  bool program_failed_ = false;
};

// A directory would load no rows and still succeed: reading refuses it. A
// program's command line goes through the shell's door.
FILE* open_local_end(const ClientCopyRequest& request) {
  if (!request.file) return request.from ? stdin : stdout;
  if (request.program) return shell_pipe_open(*request.file, request.from ? "r" : "w");
  return request.from ? file_open_to_read(*request.file) : file_open(*request.file, "w");
}

// The copy itself, once the statement is answered; true when it completed.
// *stream_error: the error of a read or write of the local end that failed.
// Rows of a copy cut short must not pass for the table: the file goes. Only a
// plain file is ours to remove; a device or a pipe (/dev/full) stays.
void remove_partial_file(const Terminal& terminal, const std::string& name) {
  if (!is_plain_file(system_text_or_bytes(name).c_str())) return;
  if (file_remove(name))
    report_error(terminal, "%s: コピーが完了しなかったため、ファイルを削除しました。\n",
                 name.c_str());
}

// The local end copied into the table: a file or program is the copy's
// alone, CSV and binary data pass as bytes; standard input is shared with
// what follows the data.
bool copy_into_table(Terminal& terminal, CopyStream& local_end, const ClientCopyRequest& request,
                     int* stream_error, std::string* command_status) {
  const CopyDataFormat format = copy_data_format(request);
  if (!local_end.is_own_file()) {
    return copy_in_from_stream(terminal.session, terminal.input, terminal.reporter, local_end.get(),
                               nullptr, CopySource::SharedStream, stream_error,
                               copy_data_rule(request));
  }
  LocalCopyIn how;
  how.raw = format != CopyDataFormat::Text;
  how.read_error = stream_error;
  how.command_status = command_status;
  if (local_end.is_program())
    how.source_finished = [&terminal, &local_end] { return local_end.close_program(terminal); };
  return copy_in_from_local(terminal.session, terminal.input, terminal.reporter, local_end.get(),
                            how);
}

bool pump_copy_data(Terminal& terminal, const PgResult& result, CopyStream& local_end,
                    const ClientCopyRequest& request, int* stream_error,
                    std::string* command_status) {
  FILE* stream = local_end.get();
  PGconn* connection = terminal.session.connection.get();
  if (!result) {
    report_error(terminal, "\\copy: %s", libpq_error_shown(connection).c_str());
    return false;
  }
  const ExecStatusType status = PQresultStatus(result.get());
  switch (status) {
    case PGRES_COPY_OUT:
      if (PQbinaryTuples(result.get()))
        return copy_binary_out_to_stream(terminal.session, terminal.reporter, stream, stream_error,
                                         command_status);
      {
        // Text rows are content: standard output on a terminal shows them
        // from the client encoding (a file or program gets them as they are).
        const ConsoleContentScope content;
        // Windows line ends for a file or program that wants them.
        return copy_out_to_local(terminal.session, terminal.reporter, stream,
                                 local_end.is_own_file() && terminal_flag(terminal, "COPY_CRLF"),
                                 stream_error, command_status);
      }
    case PGRES_COPY_IN:
      return copy_into_table(terminal, local_end, request, stream_error, command_status);
    case PGRES_BAD_RESPONSE:
    case PGRES_NONFATAL_ERROR:
    case PGRES_FATAL_ERROR:
      report_error(terminal, "\\copy: %s", libpq_error_shown(connection).c_str());
      return false;
    case PGRES_EMPTY_QUERY:
    case PGRES_COMMAND_OK:
    case PGRES_TUPLES_OK:
    case PGRES_COPY_BOTH:
    case PGRES_SINGLE_TUPLE:
    case PGRES_PIPELINE_SYNC:
    case PGRES_PIPELINE_ABORTED: break;
  }
  report_error(terminal, "\\copy: 予期しない応答 (%d)\n", static_cast<int>(status));
  return false;
}

// The words that open an option of today's COPY in its older form.
bool is_option_word(const char* token) {
  for (const char* word : {"binary", "freeze", "delimiter", "null", "csv", "header", "quote",
                           "escape", "force", "encoding", "format"})
    if (is_word(token, word)) return true;
  return false;
}

// The parse error at token, for the option readers' false.
bool refused_at(const Terminal& terminal, const char* token) {
  parse_error(terminal, token);
  return false;
}

// Only a statement of its own is refused in options taken as written, so that
// the text stays one COPY: the error names the rest from the ';'.
bool holds_second_statement(const Terminal& terminal, const std::string& text) {
  const std::size_t at = CopyTokenizer::find_unquoted(text, ';', terminal.session.client_encoding);
  if (at == std::string::npos) return false;
  parse_error(terminal, text.substr(at).c_str());
  return true;
}

// Options as written go to the server, which judges them.
bool take_options_as_written(const Terminal& terminal, const std::string& text,
                             ClientCopyRequest& request) {
  if (holds_second_statement(terminal, text)) return false;
  request.options = text;
  return true;
}

// The older clauses "using delimiters" and "with null as", read and sent as
// they always were; what follows the null string is ignored, unless it is
// options of today's older form.
bool parse_classic_clauses(const Terminal& terminal, const std::string& text,
                           ClientCopyRequest& request) {
  CopyTokens tokens(text.c_str(), terminal.session.client_encoding);
  const char* token = tokens.next();
  if (is_word(token, "using")) {
    token = tokens.next();
    if (!is_word(token, "delimiters")) return refused_at(terminal, token);
    token = tokens.next("'");
    if (token == nullptr) return refused_at(terminal, token);
    request.delimiters = token;
    token = tokens.next();
    if (token == nullptr) return true;
  }
  if (!is_word(token, "with")) return refused_at(terminal, token);
  token = tokens.next();
  if (!is_word(token, "null")) return refused_at(terminal, token);
  token = tokens.next();
  if (!is_word(token, "as")) return refused_at(terminal, token);
  token = tokens.next("'");
  if (token == nullptr) return true;
  request.null_string = token;
  const std::string rest = tokens.rest();
  CopyTokens after(rest.c_str(), terminal.session.client_encoding);
  if (rest.empty() || !(rest[0] == '(' || is_option_word(after.next()))) return true;
  return take_options_as_written(terminal, rest, request);
}

// What follows the file: nothing, the older clauses, or options in either of
// today's forms, with or without "with".
bool parse_copy_options(const Terminal& terminal, const std::string& text,
                        ClientCopyRequest& request) {
  CopyTokens tokens(text.c_str(), terminal.session.client_encoding);
  const char* first = tokens.peek() == '(' ? "(" : tokens.next();
  const bool with = is_word(first, "with");
  const char* second = with && tokens.peek() != '(' ? tokens.next() : nullptr;
  // The older clauses keep their own rules (an unquoted ';' is a delimiter there).
  if (is_word(first, "using") || is_word(second, "null"))
    return parse_classic_clauses(terminal, text, request);
  if (holds_second_statement(terminal, text)) return false;
  const bool options_follow = with ? tokens.peek() == '(' || is_option_word(second)
                                   : std::strcmp(first, "(") == 0 || is_option_word(first);
  if (!options_follow) return refused_at(terminal, with ? second : first);
  return take_options_as_written(terminal, text, request);
}

}  // namespace

std::optional<ClientCopyRequest> parse_copy_arguments(const Terminal& terminal,
                                                      const char* arguments) {
  if (arguments == nullptr || *arguments == '\0') {
    report_error(terminal, "\\copy: 引数が足りません。\n");
    return std::nullopt;
  }
  const int encoding = terminal.session.client_encoding;
  CopyTokens tokens(arguments, encoding);
  ClientCopyRequest request;

  if (tokens.peek() == '(') {
    request.query = tokens.next_group();
    if (!request.query) return parse_error(terminal, nullptr);
  } else {
    std::string written;
    const std::vector<CopyTokenizer::NamePart> names = tokens.next_table(&written);
    if (names.empty()) return parse_error(terminal, nullptr);
    if (!is_table_name(names)) return parse_error(terminal, written.c_str());
    if (names.size() == 2) request.schema = names.front().text;
    request.table = names.back().text;
    if (tokens.peek() == '(') {
      request.columns = tokens.next_group();
      if (!request.columns) return parse_error(terminal, nullptr);
    }
  }

  const char* token = tokens.next();
  if (is_word(token, "with") && !request.query) {
    token = tokens.next();
    if (!is_word(token, "oids")) return parse_error(terminal, token);
    request.oids = true;
    token = tokens.next();
  }

  if (is_word(token, "from")) {
    request.from = true;
  } else if (!is_word(token, "to")) {
    return parse_error(terminal, token);
  }

  char quote_used = 0;
  token = tokens.next("'", &quote_used);
  if (token == nullptr) return parse_error(terminal, token);
  if (quote_used == 0 && is_word(token, "program")) {
    token = tokens.next("'", &quote_used);
    if (token == nullptr) return parse_error(terminal, token);
    if (quote_used == 0) return parse_error(terminal, token);
    request.program = true;
    request.file = token;
  } else if (quote_used == 0 && (is_word(token, "pstdin") || is_word(token, "pstdout"))) {
    // The process's own streams, each in its direction only.
    if (is_word(token, "pstdin") != request.from) return parse_error(terminal, token);
  } else if (!names_standard_stream(token, quote_used)) {
    request.file = token;
  }

  const std::string rest = tokens.rest();
  if (rest.empty()) return request;
  if (!parse_copy_options(terminal, rest, request)) return std::nullopt;
  return request;
}

CopyDataRule copy_data_rule(const ClientCopyRequest& request) {
  return copy_options_rule(request.options.value_or(""));
}

CopyDataFormat copy_data_format(const ClientCopyRequest& request) {
  return copy_options_format(request.options.value_or(""));
}

std::optional<std::string> copy_command_text(const ClientCopyRequest& request, PGconn* connection,
                                             int client_encoding, std::size_t name_limit) {
  std::string command = "COPY ";
  if (request.query) {
    command += *request.query + " ";
  } else {
    if (request.schema)
      command += server_name_quoted(connection, client_encoding, *request.schema, name_limit,
                                    NameQuoting::Identifier) +
                 ".";
    command += server_name_quoted(connection, client_encoding, request.table, name_limit,
                                  NameQuoting::Identifier) +
               " ";
    if (request.columns) command += *request.columns + " ";
  }
  // PostgreSQL 12 and later have no table oids and refuse this clause; the
  // server's error is the answer.
  if (request.oids) command += "WITH OIDS ";
  command += request.from ? "FROM STDIN" : "TO STDOUT";
  if (request.delimiters) {
    std::optional<std::string> body =
        literal_body(*request.delimiters, connection, client_encoding);
    if (!body) return std::nullopt;
    command += " USING DELIMITERS '" + *body + "'";
  }
  if (request.null_string) {
    std::optional<std::string> body =
        literal_body(*request.null_string, connection, client_encoding);
    if (!body) return std::nullopt;
    command += " WITH NULL AS '" + *body + "'";
  }
  if (request.options) command += " " + *request.options;
  return command;
}

bool run_client_copy(Terminal& terminal, const char* arguments) {
  std::optional<ClientCopyRequest> request = parse_copy_arguments(terminal, arguments);
  if (!request) return false;
  ServerSession& session = terminal.session;
  PGconn* connection = session.connection.get();
  std::optional<std::string> command =
      copy_command_text(*request, connection, session.client_encoding, identifier_limit(session));
  if (!command) {
    report_error(terminal, "\\copy: %s", libpq_error_shown(connection).c_str());
    return false;
  }

  FILE* stream = open_local_end(*request);
  if (stream == nullptr) {
    report_error(terminal, "%s: %s\n", request->file->c_str(), std::strerror(errno));
    return false;
  }
  CopyStream local_end(stream, *request);

  PgResult result;
  bool copied = false;
  int stream_error = 0;
  std::string command_status;
  {
    // An interrupt now must not leave the copy running on the server.
    const CancelOnInterrupt cancel(terminal.session);
    result = exec_internal_query(terminal.link, command->c_str());
    copied = pump_copy_data(terminal, result, local_end, *request, &stream_error, &command_status);
  }
  result.reset();
  const bool closed = local_end.finish(terminal, stream_error);
  if (!request->from && request->file && !request->program && !(copied && closed))
    remove_partial_file(terminal, *request->file);
  // The copy may have found the connection gone.
  if (!connection_survived(terminal.link, kInternalResetMessage)) return false;
  // The server's report of the rows a file or program loaded.
  if (copied && closed && !command_status.empty() && request->from && request->file &&
      !terminal_flag(terminal, Setting::Quiet))
    std::fprintf(terminal.output.stream, "%s\n", command_status.c_str());
  return copied && closed;
}
