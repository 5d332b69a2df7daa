#pragma once
// The pieces of start-up that main calls in order.

#include <optional>
#include <string>

#include "terminal/app/startup_options.h"

void print_version();
// Reads a password key by key from the console, one "*" per key, at most 100.
std::string read_masked_password();
void print_welcome();
// Connects as the options say, asking again for a password when the server wants
// one; false, after the message, when no connection can be made.
bool connect_to_server(const StartupOptions& options, std::string host, std::string user,
                       std::optional<std::string> password);
// Runs the chosen action and returns the exit code.
int run_startup_action(const StartupOptions& options);
