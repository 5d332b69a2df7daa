#pragma once
// \gset: the one row of a result into variables.

#include <libpq-fe.h>

#include <string>

struct Reporter;
struct VariableStore;

// Each column of the result's one row into the variable prefix + column name:
// a NULL unsets it, a name that is no variable name is reported and skipped.
// False, after a message and with no variable changed, unless there is
// exactly one row.
bool store_row_in_variables(VariableStore* store, const Reporter& reporter, const PGresult* result,
                            const std::string& prefix);
