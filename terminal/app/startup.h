#pragma once
// The pieces of start-up that main calls in order.

#include <optional>
#include <string>

#include "terminal/app/startup_options.h"

void print_version();
// Prints the usage text; false, after naming the error, when it could not be written.
bool usage_printed(Terminal& terminal);
// Reads a password key by key from the terminal, one "*" per key, at most 100;
// none without a terminal.
std::optional<std::string> read_masked_password();
// The user name asked for by the ask option, on the terminal; none without one.
std::optional<std::string> ask_user_name();
void print_welcome(Terminal& terminal);
// Connects as the options say, asking again for a password when the server wants
// one; false, after the message, when no connection can be made.
bool connect_to_server(Terminal& terminal, const StartupOptions& options,
                       std::optional<std::string> user, std::optional<std::string> password);
// One line, at the interactive start, when the connection is secured by TLS.
void print_tls_line(Terminal& terminal);
// Runs the chosen action and returns the exit code.
int run_startup_action(Terminal& terminal, const StartupOptions& options);
