#pragma once
// :'name' and :"name": a variable's value quoted for the server, for the lines
// of statements and the arguments of commands alike.

#include <optional>
#include <string>

struct Terminal;

// The variable's value as a string literal (quote '\'') or an identifier
// (quote '"'); none when the variable is unset, and, after a message, when
// there is no connection to quote with or the value cannot be quoted.
std::optional<std::string> quoted_variable(const Terminal& terminal, const std::string& name,
                                           char quote);
