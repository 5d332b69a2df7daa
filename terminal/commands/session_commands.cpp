// The session with the server: \errverbose and \password.

#include <libpq-fe.h>
#include <string.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/console.h"
#include "terminal/commands/argument_scanner.h"
#include "terminal/commands/command_table.h"
#include "terminal/core/connection.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_state.h"

namespace {

// A password's bytes are wiped when it goes, on every path.
class Secret {
 public:
  explicit Secret(std::optional<std::string> text) : text_(std::move(text)) {}
  ~Secret() {
    if (text_) explicit_bzero(text_->data(), text_->size());
  }
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;
  bool has_value() const { return text_.has_value(); }
  const std::string& text() const { return *text_; }

 private:
  std::optional<std::string> text_;
};

struct PqFreeDeleter {
  void operator()(char* text) const {
    explicit_bzero(text, strlen(text));
    PQfreemem(text);
  }
};
using PqText = std::unique_ptr<char, PqFreeDeleter>;

// Asked on the terminal only, never on standard input: it may be a script,
// and what is typed must reach neither the screen nor the history.
Secret ask_secret(const std::string& question) { return Secret(console_tty_read_secret(question)); }

}  // namespace

CommandStatus error_verbose_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string>& last = terminal.session.last_error_verbose;
  if (!last) {
    std::printf("サーバからのエラーはまだありません。\n");
  } else {
    std::fputs(last->c_str(), stdout);
  }
  std::fflush(stdout);
  return CommandStatus::CommandDone;
}

CommandStatus password_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  PGconn* connection = connection_or_report(call);
  if (connection == nullptr) return CommandStatus::CommandFailed;
  const std::optional<std::string> typed = next_argument(call);
  const std::string user =
      typed ? dequoted_name(*typed, terminal.session.client_encoding) : PQuser(connection);

  const Secret first = ask_secret("ユーザ \"" + user + "\" の新しいパスワード: ");
  if (!first.has_value()) {
    report_error(terminal, "\\%s: パスワードを尋ねる端末がありません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  const Secret second = ask_secret("もう一度入力してください: ");
  if (!second.has_value() || second.text() != first.text()) {
    report_error(terminal, "\\%s: パスワードが一致しません。\n", call.name);
    return CommandStatus::CommandFailed;
  }
  // Only the hash goes to the server, so the password is in no statement and no log.
  const PqText hash(PQencryptPasswordConn(connection, first.text().c_str(), user.c_str(), nullptr));
  if (!hash) {
    report_error(terminal, "\\%s: %s", call.name, libpq_error_shown(connection).c_str());
    return CommandStatus::CommandFailed;
  }
  char* quoted_user = PQescapeIdentifier(connection, user.c_str(), user.size());
  if (quoted_user == nullptr) {
    report_error(terminal, "\\%s: %s", call.name, libpq_error_shown(connection).c_str());
    return CommandStatus::CommandFailed;
  }
  const std::string statement = std::string("ALTER USER ") + quoted_user + " PASSWORD '" +
                                sql_literal_body(connection, hash.get()) + "'";
  PQfreemem(quoted_user);
  return status_of(exec_internal_query(terminal.link, statement.c_str()) != nullptr);
}
