#pragma once
// The connection's life, one section per step: opening it (the parameters, a
// password asked again while the server wants one), adopting it as the
// terminal's, the reset after it was lost, forgetting what was kept for it,
// cancelling what it runs on an interrupt, and \connect, which starts from
// the parameters it was made with. Start-up, the input loop and the commands
// share them. Then the names and messages of a connection as shown.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/core/pq_handles.h"

struct ServerLink;
struct ServerSession;
struct VariableStore;

/* === open === */

// The longest password asked for, at start-up and by \connect alike.
inline constexpr std::size_t kPasswordLimit = 100;

// What a connection is opened with: libpq keywords and values in order, a later
// value overriding an earlier one; a keyword left out, or given an empty value,
// is left to libpq's defaults.
struct ConnectionParameters {
  std::vector<std::pair<std::string, std::string>> settings;
  // A database name holding "=" or a URI is read as a connection string, as
  // PQsetdbLogin reads it; off when the value is a name taken from one.
  bool expand_database = true;

  // Adds the setting when there is a value.
  void add(const char* keyword, const char* value);
  void add(const char* keyword, const std::optional<std::string>& value);
};

// How the user is asked again when the server wants a password.
struct PasswordRetry {
  // The question; none when no answer could be had.
  std::optional<std::string> (*ask)();
  // Used when the question yields none.
  std::optional<std::string> fallback;
  // libpq takes an empty password for none: without a console to answer,
  // asking again would never end.
  bool stop_at_empty_answer = false;
};

// Opens the connection with the password (none: libpq's own), asking again as
// `retry` says while the server wants one and standard input has not ended.
// The passwords are wiped before it returns. The connection may be failed.
PgConnection open_connection(const ConnectionParameters& parameters,
                             std::optional<std::string> password, PasswordRetry retry);
// Overwrites a secret before its memory is released.
void wipe(std::optional<std::string>& secret);

/* === adopt === */

// Makes the session's connection (possibly none) the one it describes: its
// notices to the link's NoticeRecipient, the client encoding, DBNAME, USER,
// HOST, PORT and ENCODING, and, when asked, whether its user is a superuser.
// Start-up, the reset after a lost connection and \connect all end with it.
void adopt_connection(const ServerLink& link, bool ask_superuser);
// The session's connection reports its notices through the link's
// NoticeRecipient, as adopting it sets; a command that captured them for a
// while hands them back with it.
void forward_notices(const ServerLink& link);
// The variables that describe the connection: DBNAME, USER, HOST, PORT and
// ENCODING. Sets them from the connection; a parameter the connection lacks (or no
// connection at all) leaves its variable removed.
void publish_connection_variables(const ServerSession& session, VariableStore* variables);
// Takes the connection's client encoding when a statement changed it (SET
// client_encoding in a script, a dump's first lines): the terminal reads the
// input that follows in it, and ENCODING names it.
void follow_client_encoding(ServerSession& session, VariableStore* variables);
// The console's content charset for the encoding (a connection made, \encoding).
void tell_console_client_encoding(int encoding);
// Whether the server reports the user as a superuser; false without a user or
// a connection. Asked through exec_internal_query, so ECHO_HIDDEN shows it.
bool query_superuser(const ServerLink& link, const char* user);
// The text of that question: the name cut as the server keeps it at
// `name_limit` bytes (on a character boundary; in the client encoding without
// a connection) and quoted as a literal through the connection.
std::string superuser_query(PGconn* connection, const char* user, std::size_t name_limit,
                            int encoding);

/* === reset === */

// What the reset attempt after a lost connection says, for a statement and
// for a query of the terminal's own.
inline constexpr const char* kStatementResetMessage =
    "The connection to the server was lost. Attempting reset: ";
inline constexpr const char* kInternalResetMessage =
    "サーバへの接続が失われました。リセットを試みます：";
// Whether libpq has found the connection gone.
bool connection_is_bad(const ServerSession& session);
// After any libpq call that may have found the connection gone (a COPY, \copy,
// a large-object call): a lost connection ends a script with exit 2 and is
// reset once interactively. False when the session is left without one.
bool connection_survived(const ServerLink& link,
                         const char* reset_message = kStatementResetMessage);

/* === forget === */

// Drops what the session keeps for the connection it holds (its name limit,
// the SQL_ASCII hint given, the cancel request): the connection is changing.
void forget_connection_caches(ServerSession& session);
// Removes all five, and what the terminal knew of the old connection.
void forget_connection_variables(ServerSession& session, VariableStore* variables);

/* === cancel === */

// While a statement or a COPY runs, an interrupt first asks the server to
// cancel it, so that nothing the user interrupted commits after the terminal
// has gone. In an interactive run the terminal does not go: the statement
// fails with the server's "canceling statement due to user request", and the
// run goes back to its prompt, the connection and its transaction as the
// server left them.

// Holds the session's cancel request ready for its lifetime (nothing when
// the session has no connection).
class CancelOnInterrupt {
 public:
  explicit CancelOnInterrupt(ServerSession& session);
  ~CancelOnInterrupt();
  CancelOnInterrupt(const CancelOnInterrupt&) = delete;
  CancelOnInterrupt& operator=(const CancelOnInterrupt&) = delete;

 private:
  bool outermost_ = false;
};

// Whether an interrupt came in an interactive run since the last prompt: what
// runs statements one after another (a script of \i, a command that repeats
// one) stops, and the terminal returns to its prompt. Outside an interactive
// run an interrupt ends the program, after the cancel, and this stays false.
bool interrupt_returns_to_prompt();

// Drops the session's cancel request, for a connection made or reset, also
// while it is held ready: an interrupt then cancels nothing.
void forget_cancel_request(ServerSession& session);

/* === \connect: a new connection from the parameters of the one before === */

// The work behind \connect: true when the new connection is in use. A database
// or user given as "" is the current connection's; none is libpq's default.
// ask_first (-W): the password is asked before the first try.
bool reconnect(const ServerLink& link, bool ask_first, const char* database, const char* user);
// \connect -reuse-previous=on|off with a database name or a connection string
// ("dbname='x' ..."): with reuse, what the argument leaves out (host, port,
// database, user, password) comes from the current connection; without, from
// libpq's defaults. The user, when given, is as for reconnect.
bool reconnect_with(const ServerLink& link, bool ask_first, const char* target, const char* user,
                    bool reuse_previous);

/* === names and messages of a connection === */

// What a statement, a query of the terminal's own and a command that needs a
// connection say without one.
inline constexpr const char* kNotConnectedMessage = "現在どのデータベースにも接続していません。\n";

// The database and user names of a connection as the terminal shows them: in
// Shift_JIS, whatever the server's encoding ("" without a connection).
std::string connection_database_name(PGconn* connection);
std::string connection_user_name(PGconn* connection);
// A name given in Shift_JIS, in the encoding it must reach the server in: that
// of `connection`'s server, UTF-8 when there is none yet.
std::string name_for_server(const std::string& name, PGconn* connection);
// A name as the server holds it, in Shift_JIS as the terminal shows it.
std::string name_from_server(const char* name, PGconn* connection);

// The client encoding in force: the one the connection's server last reported
// (a script's SET client_encoding included), else the terminal's last one.
int client_encoding_in_force(const ServerSession& session);
// A name read out of a script or a command in the client encoding in force,
// in the encoding it must reach the server in: that of `server`'s server,
// UTF-8 when there is none.
std::string client_name_for_server(std::string_view name, const ServerSession& session,
                                   PGconn* server);
// Such a name as the terminal shows it, in Shift_JIS.
std::string client_name_shown(std::string_view name, const ServerSession& session);

// A message of libpq's about the connection (its error message, a result's,
// a notice), in Shift_JIS as the terminal shows it: it is in the client
// encoding the server reported, else in the server's encoding, else (before
// the server said either, as when a connection is refused) in UTF-8.
std::string libpq_message_shown(PGconn* connection, const char* message);
// The connection's PQerrorMessage so converted.
std::string libpq_error_shown(PGconn* connection);

// The line naming the TLS protocol and cipher of the connection, on standard
// output; nothing when the connection does not use TLS.
void print_tls_line(PGconn* connection);
