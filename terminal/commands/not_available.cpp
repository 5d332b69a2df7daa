/*
 * Reports a command as unavailable and fails it through its result.
 */
#include "terminal/commands/not_available.h"

#include "terminal/core/query_execution.h"

bool report_not_available(const char* command_name) {
  report_error("\\%s: このコマンドはまだ使えません。\n", command_name);
  return false;
}
