// Reconnecting: \connect and its -reuse-previous form. A new connection starts
// from every parameter of the current one (PQconninfo): TLS settings, the
// application name, host lists and the like are never dropped on the way.

#include "terminal/commands/reconnect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/core/connection.h"
#include "terminal/core/connection_variables.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/line_input.h"
#include "terminal/core/terminal_state.h"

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
PGconn* starting_point(const Terminal& terminal) {
  return terminal.session.connection ? terminal.session.connection.get()
                                     : terminal.session.lost_connection.get();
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
std::optional<std::string> on_the_wire(Terminal& terminal, const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  return client_name_for_server(*name, terminal.session, starting_point(terminal));
}

// Such a name as the messages show it.
std::optional<std::string> as_shown(const Terminal& terminal,
                                    const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  return client_name_shown(*name, terminal.session);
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

void print_connected(Terminal& terminal, const Switch& plan) {
  if (terminal_flag(terminal, Setting::Quiet)) return;
  PGconn* connection = terminal.session.connection.get();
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
void leave_without_connection_unless_interactive(Terminal& terminal) {
  if (!terminal.input.interactive) {
    terminal.session.connection.reset();
    adopt_connection(terminal, false);
  }
}

void report_failure(Terminal& terminal, PgConnection previous) {
  const std::string shown = libpq_error_shown(terminal.session.connection.get());
  const char* message = shown.c_str();
  if (terminal.input.interactive) {
    report_error(terminal, "%s", message);
    terminal.session.connection.reset();
    if (previous) {
      fputs("Previous connection kept\n", stderr);
      terminal.session.connection = std::move(previous);
    }
  } else {
    report_error(terminal, "\\connect: %s", message);
    terminal.session.connection.reset();
  }
}

bool switch_connection(Terminal& terminal, Switch plan) {
  PgConnection previous = std::move(terminal.session.connection);
  forget_connection_variables(terminal);

  std::optional<std::string> prompted;
  if (terminal.run.ask_password) prompted = ask_password();
  std::optional<std::string> first = prompted ? std::move(prompted) : plan.password;
  terminal.session.connection = open_connection(plan.parameters, std::move(first),
                                                {.ask = ask_password, .fallback = plan.password});
  wipe(prompted);
  wipe(plan.password);

  const bool connected = PQstatus(terminal.session.connection.get()) != CONNECTION_BAD;
  if (connected) {
    print_connected(terminal, plan);
    previous.reset();
  } else {
    report_failure(terminal, std::move(previous));
  }
  adopt_connection(terminal, true);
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
std::optional<Settings> parse_connection_string(Terminal& terminal, std::string_view text,
                                                bool nested = false) {
  char* error = nullptr;
  const std::string owned(text);
  PQconninfoOption* options = PQconninfoParse(owned.c_str(), &error);
  if (options == nullptr) {
    report_error(terminal, "\\connect: %s", error != nullptr ? error : "メモリ不足です。\n");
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
        parse_connection_string(terminal, connection_string_in(inner->c_str()), true);
    if (!expanded) return std::nullopt;
    for (auto& setting : *expanded)
      if (!setting_of(given, setting.first)) given.push_back(std::move(setting));
  }
  return given;
}

// The names a connection string gives travel in the server's encoding.
void names_to_the_wire(Terminal& terminal, Settings& given) {
  for (auto& [keyword, value] : given)
    if (keyword == "dbname" || keyword == "user") value = *on_the_wire(terminal, value);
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
void apply_user_argument(Terminal& terminal, Switch& plan, const char* user,
                         const PreviousConnection& old) {
  if (user == nullptr) return;
  plan.user_argument = *user == '\0' ? old.user : as_shown(terminal, copied(user));
  if (*user == '\0') {
    plan.same_user = old.user.has_value();
    replace_setting(plan.parameters.settings, "user", setting_of(old.settings, "user"));
  } else {
    replace_setting(plan.parameters.settings, "user", on_the_wire(terminal, copied(user)));
  }
}

std::optional<std::string> shown_name(Terminal& terminal,
                                      const std::optional<std::string>& wire_name) {
  if (!wire_name) return std::nullopt;
  return name_from_server(wire_name->c_str(), terminal.session.connection.get());
}

bool reconnect_to_string(Terminal& terminal, std::string_view text, const char* user, bool reuse) {
  std::optional<Settings> given = parse_connection_string(terminal, text);
  if (!given) {
    leave_without_connection_unless_interactive(terminal);
    return false;
  }
  names_to_the_wire(terminal, *given);
  PreviousConnection old = previous_of(starting_point(terminal));
  std::optional<std::string> password = setting_of(*given, "password");
  remove_setting(*given, "password");
  const bool database_given = setting_of(*given, "dbname").has_value();
  const bool user_given = setting_of(*given, "user").has_value();
  Switch plan = plan_from(reuse ? old.settings : Settings{}, *given);
  plan.same_database = reuse && !database_given && old.database;
  plan.same_user = reuse && !user_given && old.user && user == nullptr;
  plan.database_used = database_given ? shown_name(terminal, setting_of(*given, "dbname"))
                       : reuse        ? old.database
                                      : std::nullopt;
  apply_user_argument(terminal, plan, user, old);
  plan.password = password ? password
                  : reuse  ? reusable_password(old, plan.parameters.settings)
                           : std::nullopt;
  wipe(old.password);
  wipe(password);
  return switch_connection(terminal, std::move(plan));
}

}  // namespace

bool reconnect(Terminal& terminal, const char* database, const char* user) {
  if (database != nullptr) {
    const std::string_view text = connection_string_in(database);
    // A "-" for the user says nothing a string does not: its own user, else the current one.
    if (!text.empty())
      return reconnect_to_string(terminal, text, user != nullptr && *user == '\0' ? nullptr : user,
                                 true);
  }
  PreviousConnection old = previous_of(starting_point(terminal));
  Switch plan = plan_from(old.settings, {});
  const bool current_database = database != nullptr && *database == '\0';
  plan.same_database = current_database && old.database;
  plan.database_used = current_database ? old.database : as_shown(terminal, copied(database));
  if (!current_database)
    replace_setting(plan.parameters.settings, "dbname", on_the_wire(terminal, copied(database)));
  if (user == nullptr) remove_setting(plan.parameters.settings, "user");
  apply_user_argument(terminal, plan, user, old);
  plan.password = reusable_password(old, plan.parameters.settings);
  wipe(old.password);
  return switch_connection(terminal, std::move(plan));
}

bool reconnect_with(Terminal& terminal, const char* target, const char* user, bool reuse_previous) {
  const std::string_view text = connection_string_in(target);
  if (!text.empty()) return reconnect_to_string(terminal, text, user, reuse_previous);
  PreviousConnection old = previous_of(starting_point(terminal));
  Switch plan = plan_from(reuse_previous ? old.settings : Settings{},
                          {{"dbname", *on_the_wire(terminal, copied(target))}});
  plan.database_used = as_shown(terminal, copied(target));
  plan.same_user = reuse_previous && old.user && user == nullptr;
  apply_user_argument(terminal, plan, user, old);
  plan.password = reuse_previous ? reusable_password(old, plan.parameters.settings) : std::nullopt;
  wipe(old.password);
  return switch_connection(terminal, std::move(plan));
}
