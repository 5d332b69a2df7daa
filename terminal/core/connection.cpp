// The connection's life, one section per step as in connection.h.

#include "terminal/core/connection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/console.h"
#include "platform/interrupt.h"
#include "platform/wire_text.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/internal_query.h"
#include "terminal/core/line_input.h"
#include "terminal/core/server_limits.h"
#include "terminal/core/side_query.h"
#include "terminal/core/sql_literal.h"
#include "terminal/core/terminal_exit.h"
#include "terminal/core/terminal_state.h"
#include "terminal/text/shift_jis.h"

/* === open === */

namespace {

// libpq puts the server it tried in front of "fe_sendauth: no password
// supplied\n", so only the end of its message is compared.
bool server_wants_password(PGconn* connection) {
  static constexpr std::string_view kNoPassword = "fe_sendauth: no password supplied\n";
  // libpq reports a null connection as bad too, but with another message, so running out of memory
  // does not lead to a password question.
  const std::string_view message = PQerrorMessage(connection);
  return PQstatus(connection) == CONNECTION_BAD && message.ends_with(kNoPassword);
}

// Names the program in pg_stat_activity; libpq uses it only when neither the
// parameters, a connection string nor PGAPPNAME give an application_name.
constexpr const char* kFallbackApplicationName = "kelmj";

PGconn* connect_once(const ConnectionParameters& parameters, const char* password) {
  // First, so that a fallback_application_name of the user's comes later and wins.
  std::vector<const char*> keywords{"fallback_application_name"};
  std::vector<const char*> values{kFallbackApplicationName};
  for (const auto& [keyword, value] : parameters.settings) {
    keywords.push_back(keyword.c_str());
    values.push_back(value.c_str());
  }
  if (password != nullptr) {
    keywords.push_back("password");
    values.push_back(password);
  }
  keywords.push_back(nullptr);
  values.push_back(nullptr);
  return PQconnectdbParams(keywords.data(), values.data(), parameters.expand_database ? 1 : 0);
}

}  // namespace

void ConnectionParameters::add(const char* keyword, const char* value) {
  if (value != nullptr) settings.emplace_back(keyword, value);
}

void ConnectionParameters::add(const char* keyword, const std::optional<std::string>& value) {
  if (value) settings.emplace_back(keyword, *value);
}

void wipe(std::optional<std::string>& secret) {
  if (secret) std::fill(secret->begin(), secret->end(), '\0');
  secret.reset();
}

PgConnection open_connection(const ConnectionParameters& parameters,
                             std::optional<std::string> password, PasswordRetry retry) {
  PgConnection connection;
  // Each pass makes one attempt. With no password at first and an empty answer, the second attempt
  // fails just like the first; stop_at_empty_answer then ends the loop, and otherwise the question
  // is put again.
  for (;;) {
    connection.reset(connect_once(parameters, password ? password->c_str() : nullptr));
    const bool empty_answer = password && password->empty();
    if (!server_wants_password(connection.get()) || std::feof(stdin) ||
        (retry.stop_at_empty_answer && empty_answer))
      break;
    std::optional<std::string> answer = retry.ask();
    // The fallback is copied, not moved, so that it is still there for a later round and for the
    // wipe at the end.
    if (!answer && retry.fallback) answer = retry.fallback;
    // No question could be asked (no terminal): the failure stands, as at end of input.
    if (!answer) break;
    // The failed connection is closed before the next attempt; the reset at the top of the loop
    // would close it only after the new one had been made.
    connection.reset();
    // Assigning the answer straight away would drop the old password without overwriting it.
    wipe(password);
    password = std::move(answer);
  }
  wipe(password);
  wipe(retry.fallback);
  return connection;
}

/* === adopt === */

namespace {

// The notice processor of every connection; argument: its NoticeRecipient.
void report_notice(void* argument, const char* message) {
  const NoticeRecipient& notices = *static_cast<const NoticeRecipient*>(argument);
  // In the client encoding in force, which a script may have set to another.
  report_error(notices.reporter, "%s",
               libpq_message_shown(notices.session.connection.get(), message).c_str());
}

}  // namespace

void forward_notices(const ServerLink& link) {
  PQsetNoticeProcessor(link.session.connection.get(), report_notice, &link.notices);
}

void adopt_connection(const ServerLink& link, bool ask_superuser) {
  ServerSession& session = link.session;
  PGconn* connection = session.connection.get();
  if (connection != nullptr) session.lost_connection.reset();
  session.encoding_before_sql_ascii = -1;
  forget_connection_caches(session);
  side_connection_close();  // the lookups' connection belonged to the previous one
  forward_notices(link);
  // Without a connection the terminal keeps reading its commands in the last
  // encoding it had (libpq would say -1: byte by byte).
  if (connection != nullptr) {
    session.client_encoding = PQclientEncoding(connection);
    tell_console_client_encoding(session.client_encoding);
  }
  publish_connection_variables(session, link.variables);
  const std::string user = connection_user_name(connection);
  session.user_is_superuser =
      ask_superuser && PQuser(connection) != nullptr && query_superuser(link, user.c_str());
}

void publish_connection_variables(const ServerSession& session, VariableStore* variables) {
  PGconn* connection = session.connection.get();
  // A null value deletes the variable.
  // The names as the terminal shows them; the server may hold them in another encoding.
  const std::string database = connection_database_name(connection);
  const std::string user = connection_user_name(connection);
  variable_set(variables, "DBNAME", PQdb(connection) != nullptr ? database.c_str() : nullptr);
  variable_set(variables, "USER", PQuser(connection) != nullptr ? user.c_str() : nullptr);
  variable_set(variables, "HOST", PQhost(connection));
  variable_set(variables, "PORT", PQport(connection));
  // Without a connection ENCODING names none, while the terminal goes on
  // reading its commands in the encoding it last had.
  variable_set(variables, "ENCODING",
               connection != nullptr ? pg_encoding_to_char(session.client_encoding) : "");
}

void follow_client_encoding(ServerSession& session, VariableStore* variables) {
  const PGconn* connection = session.connection.get();
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) return;
  const int encoding = PQclientEncoding(connection);
  if (encoding < 0 || encoding == session.client_encoding) return;
  session.client_encoding = encoding;
  variable_set(variables, "ENCODING", pg_encoding_to_char(encoding));
  tell_console_client_encoding(encoding);
}

void tell_console_client_encoding(int encoding) {
  console_set_content_charset(charset_of_server_encoding(pg_encoding_to_char(encoding)));
}

std::string superuser_query(PGconn* connection, const char* user, std::size_t name_limit,
                            int encoding) {
  return "SELECT usesuper FROM pg_user WHERE usename = '" +
         server_name_quoted(connection, encoding, user, name_limit, NameQuoting::LiteralBody) + "'";
}

bool query_superuser(const ServerLink& link, const char* user) {
  ServerSession& session = link.session;
  if (user == nullptr || !session.connection) return false;
  PGconn* connection = session.connection.get();
  const std::string query =
      superuser_query(connection, user, identifier_limit(session), session.client_encoding);
  PgResult result = exec_internal_query(link, query.c_str());
  return result && PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0 &&
         !PQgetisnull(result.get(), 0, 0) && std::strcmp(PQgetvalue(result.get(), 0, 0), "t") == 0;
}

/* === reset === */

bool connection_is_bad(const ServerSession& session) {
  return PQstatus(session.connection.get()) == CONNECTION_BAD;
}

namespace {

// Lost connection: the end of the run when not interactive, else one reset
// attempt. Returns false when the terminal is left without a connection.
bool recover_lost_connection(const ServerLink& link, const char* reset_message) {
  ServerSession& session = link.session;
  if (!link.input.interactive) {
    report_error(link.reporter, "サーバへの接続が失われました。\n");
    throw TerminalExit{2};
  }
  fputs(reset_message, stderr);
  PQreset(session.connection.get());
  if (!connection_is_bad(session)) {
    fputs("Succeeded.\n", stderr);
    // A host list or a failover may have brought another server.
    adopt_connection(link, true);
    return true;
  }
  fputs("Failed.\n", stderr);
  session.lost_connection = std::move(session.connection);
  forget_connection_variables(session, link.variables);
  return false;
}

}  // namespace

bool connection_survived(const ServerLink& link, const char* reset_message) {
  if (!link.session.connection) return false;
  if (!connection_is_bad(link.session)) return true;
  return recover_lost_connection(link, reset_message);
}

/* === forget === */

void forget_connection_caches(ServerSession& session) {
  // A new connection may reuse the address of the one they were kept for.
  session.identifier_limit_of = nullptr;
  session.sql_ascii_hint_given_to = nullptr;
  forget_cancel_request(session);
}

void forget_connection_variables(ServerSession& session, VariableStore* variables) {
  forget_connection_caches(session);
  for (const char* name : {"DBNAME", "HOST", "PORT", "USER", "ENCODING"})
    variable_delete(variables, name);
}

/* === cancel === */

namespace {

// The cancel request the interrupt handler sends: a signal handler takes no
// state of ours, so the one armed for the running statement is kept here.
PGcancel* volatile armed_cancel = nullptr;

// PQcancel is safe in a signal handler; its error text is of no use here.
void send_cancel() {
  if (PGcancel* cancel = armed_cancel) {
    char error[256];
    PQcancel(cancel, error, sizeof error);
  }
}

// The request is made once per connection (adopting a connection, made or
// reset, drops it): making it for every statement costs more than the rest of
// a small statement's bookkeeping.
PGcancel* cancel_request_for(ServerSession& session) {
  if (!session.cancel_request) session.cancel_request.reset(PQgetCancel(session.connection.get()));
  return session.cancel_request.get();
}

}  // namespace

CancelOnInterrupt::CancelOnInterrupt(ServerSession& session) {
  // A query of the terminal's own inside a statement (none today) keeps the outer request.
  if (!session.connection || armed_cancel != nullptr) return;
  PGcancel* cancel = cancel_request_for(session);
  if (cancel == nullptr) return;
  outermost_ = true;
  armed_cancel = cancel;
  interrupt_action_set(send_cancel);
}

CancelOnInterrupt::~CancelOnInterrupt() {
  if (!outermost_) return;
  interrupt_action_set(nullptr);
  armed_cancel = nullptr;
}

bool interrupt_returns_to_prompt() { return interrupt_noted(); }

void forget_cancel_request(ServerSession& session) {
  if (armed_cancel == session.cancel_request.get()) armed_cancel = nullptr;
  session.cancel_request.reset();
}

/* === \connect === */

// \connect and its -reuse-previous form. A new connection starts
// from every parameter of the current one (PQconninfo): TLS settings, the
// application name, host lists and the like are never dropped on the way.

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// A parameter of a connection that may be gone by the time it is used.
std::optional<std::string> copied(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// The answer to the password question, an empty one included: only a failed
// question falls back to the previous connection's password.
std::optional<std::string> ask_password() {
  return prompt_for_input("Password: ", static_cast<int>(kPasswordLimit), false);
}

std::optional<std::string> setting_of(const Settings& settings, std::string_view keyword) {
  for (const auto& [name, value] : settings)
    if (name == keyword) return value;
  return std::nullopt;
}

void remove_setting(Settings& settings, std::string_view keyword) {
  std::erase_if(settings, [keyword](const auto& setting) { return setting.first == keyword; });
}

void replace_setting(Settings& settings, std::string_view keyword,
                     const std::optional<std::string>& value) {
  remove_setting(settings, keyword);
  if (value) settings.emplace_back(std::string(keyword), *value);
}

// Every parameter the current connection was made with, the password aside.
struct PreviousConnection {
  Settings settings;
  std::optional<std::string> password;
  // Its names as the terminal shows them (Shift_JIS), for the messages.
  std::optional<std::string> database;
  std::optional<std::string> user;
};

// The connection a switch starts from: the current one, else the one a reset
// could not bring back.
PGconn* starting_point(const ServerSession& session) {
  return session.connection ? session.connection.get() : session.lost_connection.get();
}

PreviousConnection previous_of(PGconn* connection) {
  PreviousConnection previous;
  if (connection == nullptr) return previous;
  if (PQconninfoOption* options = PQconninfo(connection)) {
    for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
      if (option->val == nullptr || *option->val == '\0') continue;
      if (std::strcmp(option->keyword, "password") == 0)
        previous.password = option->val;
      else
        previous.settings.emplace_back(option->keyword, option->val);
    }
    PQconninfoFree(options);
  }
  previous.database = copied(connection_database_name(connection).c_str());
  previous.user = copied(connection_user_name(connection).c_str());
  return previous;
}

// The value a connection will use: the one given, else libpq's default (its
// environment variable or built-in value).
std::optional<std::string> effective(const Settings& settings, std::string_view keyword) {
  if (std::optional<std::string> given = setting_of(settings, keyword)) return given;
  std::optional<std::string> fallback;
  if (PQconninfoOption* defaults = PQconndefaults()) {
    for (PQconninfoOption* option = defaults; option->keyword != nullptr; ++option)
      if (keyword == option->keyword && option->val != nullptr && *option->val != '\0')
        fallback = option->val;
    PQconninfoFree(defaults);
  }
  return fallback;
}

// The previous connection's password goes only to the same server (host or
// socket folder, address and port) for the same user: any other server or
// account would receive it in the clear. Elsewhere libpq's own sources
// (.pgpass, PGPASSWORD) or the question on the terminal supply one.
std::optional<std::string> reusable_password(const PreviousConnection& old, const Settings& next) {
  if (!old.password) return std::nullopt;
  for (std::string_view keyword : {"host", "hostaddr", "port", "user"})
    if (effective(old.settings, keyword) != effective(next, keyword)) return std::nullopt;
  return old.password;
}

// A name given by the user is read in the client encoding in force (a script's
// SET client_encoding, as pg_dumpall writes it, included) and travels in the
// encoding of the server the switch starts from, UTF-8 without one.
std::optional<std::string> on_the_wire(const ServerSession& session,
                                       const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  return client_name_for_server(*name, session, starting_point(session));
}

// Such a name as the messages show it.
std::optional<std::string> as_shown(const ServerSession& session,
                                    const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  return client_name_shown(*name, session);
}

// One switch: what the new connection is opened with and what it took from
// the previous one, for the message.
struct Switch {
  ConnectionParameters parameters;  // the password aside
  std::optional<std::string> password;
  std::optional<std::string> database_used;
  std::optional<std::string> user_argument;
  bool same_database = false;
  bool same_user = false;
};

void print_connected(const ServerLink& link, const Switch& plan) {
  if (variable_get_bool(link.variables, Setting::Quiet)) return;
  PGconn* connection = link.session.connection.get();
  if (plan.same_user)
    printf("データベース %s に接続しました。\n",
           plan.database_used ? plan.database_used->c_str() : "(null)");
  else if (plan.same_database)
    printf("新規ユーザ %s として接続しました。\n", plan.user_argument.value_or("").c_str());
  else
    printf("ユーザ %s としてデータベース %s に接続しました。\n",
           connection_user_name(connection).c_str(), connection_database_name(connection).c_str());
}

// A script goes on in no database rather than in the previous one; the input
// loop then ends it as a lost connection does.
void leave_without_connection_unless_interactive(const ServerLink& link) {
  if (!link.input.interactive) {
    link.session.connection.reset();
    adopt_connection(link, false);
  }
}

// The switch failed: said so; at the console the previous connection is kept,
// a script goes on with none.
void report_failed_switch(const ServerLink& link, PgConnection previous) {
  ServerSession& session = link.session;
  const std::string shown = libpq_error_shown(session.connection.get());
  const char* message = shown.c_str();
  if (link.input.interactive) {
    report_error(link.reporter, "%s", message);
    session.connection.reset();
    if (previous) {
      fputs("Previous connection kept\n", stderr);
      session.connection = std::move(previous);
    }
  } else {
    report_error(link.reporter, "\\connect: %s", message);
    session.connection.reset();
  }
}

// ask_first: -W, the password is asked before the first try.
bool switch_connection(const ServerLink& link, bool ask_first, Switch plan) {
  ServerSession& session = link.session;
  PgConnection previous = std::move(session.connection);
  forget_connection_variables(session, link.variables);

  std::optional<std::string> prompted;
  if (ask_first) prompted = ask_password();
  std::optional<std::string> first = prompted ? std::move(prompted) : plan.password;
  session.connection = open_connection(plan.parameters, std::move(first),
                                       {.ask = ask_password, .fallback = plan.password});
  wipe(prompted);
  wipe(plan.password);

  const bool connected = PQstatus(session.connection.get()) != CONNECTION_BAD;
  if (connected) {
    print_connected(link, plan);
    previous.reset();
  } else {
    report_failed_switch(link, std::move(previous));
  }
  adopt_connection(link, true);
  return connected;
}

// A connection string as libpq reads it (a URI, or keyword=value pairs), after
// any blanks in front.
std::string_view connection_string_in(const char* text) {
  std::string_view trimmed = text;
  while (!trimmed.empty() && std::strchr(" \t\n\r\f\v", trimmed.front()) != nullptr)
    trimmed.remove_prefix(1);
  const bool is_string = trimmed.find('=') != std::string_view::npos ||
                         trimmed.starts_with("postgresql://") || trimmed.starts_with("postgres://");
  return is_string ? trimmed : std::string_view();
}

// What a connection string names, in its order; none, after the message, when
// libpq cannot read it. A dbname that is itself a connection string is read
// too, as libpq reads the first one it meets.
std::optional<Settings> parse_connection_string(const Reporter& reporter, std::string_view text,
                                                bool nested = false) {
  char* error = nullptr;
  const std::string owned(text);
  PQconninfoOption* options = PQconninfoParse(owned.c_str(), &error);
  if (options == nullptr) {
    report_error(reporter, "\\connect: %s", error != nullptr ? error : "メモリ不足です。\n");
    PQfreemem(error);
    return std::nullopt;
  }
  Settings given;
  std::optional<std::string> inner;
  for (PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (option->val == nullptr) continue;
    if (!nested && std::strcmp(option->keyword, "dbname") == 0 &&
        !connection_string_in(option->val).empty())
      inner = option->val;
    else
      given.emplace_back(option->keyword, option->val);
  }
  PQconninfoFree(options);
  if (inner) {
    std::optional<Settings> expanded =
        parse_connection_string(reporter, connection_string_in(inner->c_str()), true);
    if (!expanded) return std::nullopt;
    for (auto& setting : *expanded)
      if (!setting_of(given, setting.first)) given.push_back(std::move(setting));
  }
  return given;
}

// The names a connection string gives travel in the server's encoding.
void names_to_the_wire(const ServerSession& session, Settings& given) {
  for (auto& [keyword, value] : given)
    if (keyword == "dbname" || keyword == "user") value = *on_the_wire(session, value);
}

// What the command gives replaces what the previous connection had; a host
// given (by name or address) replaces both of the previous ones.
Switch plan_from(Settings base, const Settings& given) {
  const bool host_given = setting_of(given, "host") || setting_of(given, "hostaddr");
  if (host_given) {
    remove_setting(base, "host");
    remove_setting(base, "hostaddr");
  }
  for (const auto& [keyword, value] : given) replace_setting(base, keyword, value);
  Switch plan;
  plan.parameters.settings = std::move(base);
  plan.parameters.expand_database = false;  // a name, even one holding "="
  return plan;
}

// The user argument outranks the string's: "" names the current user, none
// leaves the user as the string and the previous connection have it.
void apply_user_argument(const ServerSession& session, Switch& plan, const char* user,
                         const PreviousConnection& old) {
  if (user == nullptr) return;
  plan.user_argument = *user == '\0' ? old.user : as_shown(session, copied(user));
  if (*user == '\0') {
    plan.same_user = old.user.has_value();
    replace_setting(plan.parameters.settings, "user", setting_of(old.settings, "user"));
  } else {
    replace_setting(plan.parameters.settings, "user", on_the_wire(session, copied(user)));
  }
}

std::optional<std::string> shown_name(const ServerSession& session,
                                      const std::optional<std::string>& wire_name) {
  if (!wire_name) return std::nullopt;
  return name_from_server(wire_name->c_str(), session.connection.get());
}

bool reconnect_to_string(const ServerLink& link, bool ask_first, std::string_view text,
                         const char* user, bool reuse) {
  const ServerSession& session = link.session;
  std::optional<Settings> given = parse_connection_string(link.reporter, text);
  if (!given) {
    leave_without_connection_unless_interactive(link);
    return false;
  }
  names_to_the_wire(session, *given);
  PreviousConnection old = previous_of(starting_point(session));
  std::optional<std::string> password = setting_of(*given, "password");
  remove_setting(*given, "password");
  const bool database_given = setting_of(*given, "dbname").has_value();
  const bool user_given = setting_of(*given, "user").has_value();
  Switch plan = plan_from(reuse ? old.settings : Settings{}, *given);
  plan.same_database = reuse && !database_given && old.database;
  plan.same_user = reuse && !user_given && old.user && user == nullptr;
  plan.database_used = database_given ? shown_name(session, setting_of(*given, "dbname"))
                       : reuse        ? old.database
                                      : std::nullopt;
  apply_user_argument(session, plan, user, old);
  plan.password = password ? password
                  : reuse  ? reusable_password(old, plan.parameters.settings)
                           : std::nullopt;
  wipe(old.password);
  wipe(password);
  return switch_connection(link, ask_first, std::move(plan));
}

}  // namespace

bool reconnect(const ServerLink& link, bool ask_first, const char* database, const char* user) {
  if (database != nullptr) {
    const std::string_view text = connection_string_in(database);
    // A "-" for the user says nothing a string does not: its own user, else the current one.
    if (!text.empty())
      return reconnect_to_string(link, ask_first, text,
                                 user != nullptr && *user == '\0' ? nullptr : user, true);
  }
  const ServerSession& session = link.session;
  PreviousConnection old = previous_of(starting_point(session));
  Switch plan = plan_from(old.settings, {});
  const bool current_database = database != nullptr && *database == '\0';
  plan.same_database = current_database && old.database;
  plan.database_used = current_database ? old.database : as_shown(session, copied(database));
  if (!current_database)
    replace_setting(plan.parameters.settings, "dbname", on_the_wire(session, copied(database)));
  if (user == nullptr) remove_setting(plan.parameters.settings, "user");
  apply_user_argument(session, plan, user, old);
  plan.password = reusable_password(old, plan.parameters.settings);
  wipe(old.password);
  return switch_connection(link, ask_first, std::move(plan));
}

bool reconnect_with(const ServerLink& link, bool ask_first, const char* target, const char* user,
                    bool reuse_previous) {
  const std::string_view text = connection_string_in(target);
  if (!text.empty()) return reconnect_to_string(link, ask_first, text, user, reuse_previous);
  const ServerSession& session = link.session;
  PreviousConnection old = previous_of(starting_point(session));
  Switch plan = plan_from(reuse_previous ? old.settings : Settings{},
                          {{"dbname", *on_the_wire(session, copied(target))}});
  plan.database_used = as_shown(session, copied(target));
  plan.same_user = reuse_previous && old.user && user == nullptr;
  apply_user_argument(session, plan, user, old);
  plan.password = reuse_previous ? reusable_password(old, plan.parameters.settings) : std::nullopt;
  wipe(old.password);
  return switch_connection(link, ask_first, std::move(plan));
}

/* === names and messages of a connection === */

namespace {

// Null also when the server has not reported the parameter, as after a failed attempt; the
// conversions below must accept that.
const char* server_encoding_of(PGconn* connection) {
  return connection != nullptr ? PQparameterStatus(connection, "server_encoding") : nullptr;
}

}  // namespace

// Null and an empty name both give "", so a caller that must tell them apart tests libpq's own
// pointer, as adopt_connection does with PQuser.
std::string name_from_server(const char* name, PGconn* connection) {
  if (name == nullptr) return "";
  return sjis_from_wire_text(name, server_encoding_of(connection));
}

std::string connection_database_name(PGconn* connection) {
  return name_from_server(PQdb(connection), connection);
}

std::string connection_user_name(PGconn* connection) {
  return name_from_server(PQuser(connection), connection);
}

// libpq answers no for a null connection; an attribute it cannot name is null, which printf must
// not be given.
void print_tls_line(PGconn* connection) {
  if (!PQsslInUse(connection)) return;
  const char* protocol = PQsslAttribute(connection, "protocol");
  const char* cipher = PQsslAttribute(connection, "cipher");
  printf("SSL 接続 (プロトコル: %s、暗号方式: %s)\n", protocol != nullptr ? protocol : "?",
         cipher != nullptr ? cipher : "?");
}

std::string name_for_server(const std::string& name, PGconn* connection) {
  return wire_text_from_sjis(name, server_encoding_of(connection));
}

int client_encoding_in_force(const ServerSession& session) {
  PGconn* connection = session.connection.get();
  if (connection != nullptr && PQstatus(connection) == CONNECTION_OK)
    return PQclientEncoding(connection);
  return session.client_encoding;
}

namespace {

// The encoding a name out of a script or a command is in. SQL_ASCII tells
// nothing of the bytes: then the one in force before it, else the terminal's
// own Shift_JIS.
const char* names_encoding(const ServerSession& session) {
  const int in_force = client_encoding_in_force(session);
  if (in_force != pg_char_to_encoding("SQL_ASCII")) return pg_encoding_to_char(in_force);
  if (session.encoding_before_sql_ascii >= 0)
    return pg_encoding_to_char(session.encoding_before_sql_ascii);
  return "SJIS";
}

}  // namespace

std::string client_name_for_server(std::string_view name, const ServerSession& session,
                                   PGconn* server) {
  return wire_text_from_client(name, names_encoding(session), server_encoding_of(server));
}

std::string client_name_shown(std::string_view name, const ServerSession& session) {
  return sjis_from_wire_text(name, names_encoding(session));
}

std::string libpq_message_shown(PGconn* connection, const char* message) {
  if (message == nullptr) return "";
  const char* encoding = nullptr;
  if (connection != nullptr) {
    encoding = PQparameterStatus(connection, "client_encoding");
    if (encoding == nullptr) encoding = server_encoding_of(connection);
  }
  return sjis_from_libpq_message(message, encoding);
}

std::string libpq_error_shown(PGconn* connection) {
  return libpq_message_shown(connection, PQerrorMessage(connection));
}
