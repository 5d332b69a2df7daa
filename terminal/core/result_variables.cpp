// \gset: the one row of a result into variables.

#include "terminal/core/result_variables.h"

#include "terminal/core/diagnostics.h"
#include "terminal/core/terminal_state.h"

bool store_row_in_variables(VariableStore* store, const Reporter& reporter, const PGresult* result,
                            const std::string& prefix) {
  const int rows = PQntuples(result);
  if (rows == 0) {
    report_error(reporter, "\\gset: 問い合わせが行を返しませんでした。\n");
    return false;
  }
  if (rows > 1) {
    report_error(reporter, "\\gset: 問い合わせが 2 行以上を返しました (%d 行)。\n", rows);
    return false;
  }
  // Columns go left to right, so of two with the same name the later one decides: SELECT 1 AS a, 2
  // AS a leaves a at 2.
  for (int column = 0; column < PQnfields(result); ++column) {
    const std::string name = prefix + PQfname(result, column);
    // A bad name costs only its own column; the others are still stored and the result is still
    // true.
    if (!variable_name_is_valid(name.c_str())) {
      report_error(reporter, "\\gset: \"%s\" は変数名にならないので飛ばします。\n", name.c_str());
      continue;
    }
    // PQgetvalue gives an empty string for a NULL, so only this test tells the two apart.
    if (PQgetisnull(result, 0, column)) {
      variable_delete(store, name.c_str());
    } else {
      variable_set(store, name.c_str(), PQgetvalue(result, 0, column));
    }
  }
  return true;
}
