// Variables and echoing: \set \unset \echo \qecho \warn \prompt \encoding.

#include <libpq-fe.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "terminal/commands/command_table.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/line_input.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_state.h"

namespace {

// The longest answer \prompt reads from standard input.
constexpr int kPromptAnswerLimit = 4096;

void list_variables(Terminal& terminal) {
  const VariableStore* store = terminal.variables.get();
  // std::next below needs at least one entry, so an empty list must be turned away here.
  if (store == nullptr || store->entries.empty()) return;
  // The head entry anchors the list and is never shown.
  for (auto entry = std::next(store->entries.begin()); entry != store->entries.end(); ++entry) {
    std::printf("%s = '%s'\n", entry->name.c_str(), entry->value.c_str());
  }
}

// Only an unquoted -n is the option; a quoted one is a word like any other.
void echo_arguments(CommandCall& call, FILE* stream) {
  // The words are content, in the client encoding, also on the console.
  const ConsoleContentScope content;
  bool newline = true;
  // Tracks whether a word has been written, not whether one has been read, because a skipped -n
  // must leave no space behind. The option is honoured at any position: \echo a -n b writes "a b"
  // without a newline.
  bool first = true;
  char quote_kind = 0;
  // next_argument reports through quote_kind how the word was quoted; 0 means it was not.
  while (std::optional<std::string> word = next_argument(call, &quote_kind)) {
    if (quote_kind == 0 && *word == "-n") {
      newline = false;
      continue;
    }
    if (!first) std::fputc(' ', stream);
    std::fputs(word->c_str(), stream);
    first = false;
  }
  if (newline) std::fputc('\n', stream);
}

}  // namespace

// The first argument is the name and the rest make up the value. With no argument at all the
// variables are listed instead.
CommandStatus set_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> name = next_argument(call);
  if (!name) {
    list_variables(terminal);
    return CommandStatus::CommandDone;
  }
  // The words are joined without a separator: \set v a b stores "ab". With a name alone the value
  // stays empty, and the variable is set to that.
  std::string value;
  while (std::optional<std::string> word = next_argument(call)) value += *word;
  if (!variable_set(terminal.variables.get(), name->c_str(), value.c_str())) {
    report_error(terminal, "\\%s: エラー\n", call.name);
    return CommandStatus::CommandFailed;
  }
  return CommandStatus::CommandDone;
}

CommandStatus unset_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> name = next_argument(call);
  if (!name) return report_missing_argument(call);
  if (!variable_delete(terminal.variables.get(), name->c_str())) {
    report_error(terminal, "\\%s: エラー\n", call.name);
    return CommandStatus::CommandFailed;
  }
  return CommandStatus::CommandDone;
}

CommandStatus echo_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  echo_arguments(call, stdout);
  // echo_arguments does not look at the results of its writes, so a failed write is found here,
  // once, and becomes the command's status.
  return status_of(standard_output_written(terminal.reporter));
}

CommandStatus query_echo_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  // Goes to the stream that query results currently use, which need not be standard output, so the
  // check afterwards is the one for query output.
  echo_arguments(call, terminal.output.stream);
  return status_of(query_output_written(terminal.reporter, 0));
}

CommandStatus warn_command(CommandCall& call) {
  // Standard output is usually buffered; flushing it first keeps earlier output ahead of the
  // warning when both end up in the same place.
  std::fflush(stdout);
  echo_arguments(call, stderr);
  std::fflush(stderr);
  return CommandStatus::CommandDone;
}

CommandStatus prompt_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  std::vector<std::string> words;
  while (std::optional<std::string> word = next_argument(call)) words.push_back(*word);
  if (words.empty()) return report_missing_argument(call);
  // The last word names the variable; the words before it are the question.
  const std::string name = words.back();
  words.pop_back();
  std::string question;
  // \prompt Your name: who asks "Your name:" and sets who. With a single word the question is
  // empty and that word is still the variable.
  for (const std::string& word : words) question += (question.empty() ? "" : " ") + word;
  std::optional<std::string> answer;
  if (console_tty_present()) {
    console_tty_write(question);
    answer = console_tty_read_line();
  } else {
    // A script without a terminal: the answer is the next line of standard input.
    answer = prompt_for_input(question.c_str(), kPromptAnswerLimit, true);
  }
  // No answer at all fails and leaves the variable as it was; an empty answer is still an answer
  // and is stored.
  if (!answer) return CommandStatus::CommandFailed;
  if (!variable_set(terminal.variables.get(), name.c_str(), answer->c_str())) {
    report_error(terminal, "\\%s: エラー\n", call.name);
    return CommandStatus::CommandFailed;
  }
  return CommandStatus::CommandDone;
}

CommandStatus encoding_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> encoding = next_argument(call);
  if (!encoding) {
    // Shows the encoding recorded in the session, so it works without a connection too.
    std::printf("%s\n", pg_encoding_to_char(terminal.session.client_encoding));
    return CommandStatus::CommandDone;
  }
  // Has to be read before the change: it asks the connection, which afterwards would already give
  // the new encoding.
  const int before = client_encoding_in_force(terminal.session);
  if (PQsetClientEncoding(terminal.session.connection.get(), encoding->c_str()) == -1) {
    report_error(terminal, "%s: 無効なエンコーディング名です。\n", encoding->c_str());
    return CommandStatus::CommandDone;
  }
  // Read back from libpq rather than taken from the typed word, so the session holds the
  // encoding's number and ENCODING gets its standard name.
  terminal.session.client_encoding = PQclientEncoding(terminal.session.connection.get());
  const int sql_ascii = pg_char_to_encoding("SQL_ASCII");
  // Only a move from another encoding into SQL_ASCII is remembered. From SJIS, the first \encoding
  // SQL_ASCII records SJIS; a second one finds before equal to sql_ascii and keeps that record.
  // names_encoding relies on it to read names, as SQL_ASCII says nothing about their bytes.
  if (terminal.session.client_encoding == sql_ascii && before != sql_ascii)
    terminal.session.encoding_before_sql_ascii = before;
  variable_set(terminal.variables.get(), "ENCODING",
               pg_encoding_to_char(terminal.session.client_encoding));
  // The session, the ENCODING variable and the console each hold the encoding, so a change has to
  // reach all three.
  tell_console_client_encoding(terminal.session.client_encoding);
  return CommandStatus::CommandDone;
}
