#pragma once
// :'name' and :"name": a variable's value quoted for the server, for the lines
// of statements and the arguments of commands alike.

#include <optional>
#include <string>

struct Reporter;
struct ServerSession;
struct VariableStore;

// The variable's value as a string literal (quote '\'') or an identifier
// (quote '"'); none when the variable is unset, and, after a message, when
// there is no connection to quote with or the value cannot be quoted.
std::optional<std::string> quoted_variable(const VariableStore* variables,
                                           const ServerSession& session, const Reporter& reporter,
                                           const std::string& name, char quote);
