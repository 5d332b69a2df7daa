// The \lo_ family: \lo_export \lo_import \lo_list \lo_unlink.

#include <cstring>
#include <optional>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/commands/large_objects.h"
#include "terminal/core/terminal_state.h"

namespace {

// Routes the \lo_ commands by the part of the name after the prefix. The handler takes up to two
// arguments, checks that those the operation needs are there, and only then calls the function
// that does the work.
const char* text_or_null(const std::optional<std::string>& argument) {
  return argument ? argument->c_str() : nullptr;
}

}  // namespace

// Both arguments are scanned first, whichever operation the name selects.
CommandStatus large_object_family_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> first = next_argument(call);
  const std::optional<std::string> second = next_argument(call);
  // Skips three characters unchecked, so the handler must only be reached by names starting with
  // lo_: "lo_export" leaves "export".
  const char* operation = call.name + std::strlen("lo_");

  if (std::strcmp(operation, "export") == 0) {
    if (!first || !second) return report_missing_argument(call);
    return status_of(lo_export_command(terminal, first->c_str(), second->c_str()));
  }
  if (std::strcmp(operation, "import") == 0) {
    if (!first) return report_missing_argument(call);
    // The comment is optional: null makes lo_import_command store none, while an empty argument is
    // still passed on as a comment.
    return status_of(lo_import_command(terminal, first->c_str(), text_or_null(second)));
  }
  if (std::strcmp(operation, "list") == 0) return status_of(lo_list_command(terminal));
  if (std::strcmp(operation, "unlink") == 0) {
    if (!first) return report_missing_argument(call);
    return status_of(lo_unlink_command(terminal, first->c_str()));
  }
  // The one-letter retry then runs \l.
  return CommandStatus::NotACommand;
}
