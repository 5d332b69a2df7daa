// Where results go and how they look: \o and the print-setting commands.

#include <optional>
#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/core/diagnostics.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/print_settings.h"

namespace {

// The print-setting commands in this file end here, either directly with a value they chose or
// through apply_argument with one the user typed. The option name picks the setting, a null value
// means that none was given, and the command's status follows result.applied alone, not whether an
// error text was printed.
CommandStatus apply(Terminal& terminal, const CommandCall& call, const char* option,
                    const char* value) {
  const PrintSettingResult result =
      apply_print_setting(option, value, terminal.print_options, call.quiet);
  // The text goes through "%s" because it may repeat user input, where a percent sign would
  // otherwise be read as a format.
  if (!result.error.empty()) report_error(terminal, "%s", result.error.c_str());
  return status_of(result.applied);
}

// For the settings whose one optional argument is the new value.
CommandStatus apply_argument(Terminal& terminal, CommandCall& call, const char* option) {
  // An absent argument becomes a null pointer, while an empty one stays an empty string, so the
  // setting code can tell "no value" from "empty value".
  const std::optional<std::string> value = next_argument(call);
  return apply(terminal, call, option, value ? value->c_str() : nullptr);
}

}  // namespace

CommandStatus output_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  // Absent and empty targets stay distinct here as well: null is passed only when no argument was
  // given.
  const std::optional<std::string> target = next_argument(call);
  return status_of(
      set_query_output(terminal.output, terminal.reporter, target ? target->c_str() : nullptr));
}

// Any format other than aligned, HTML included, turns into aligned; only aligned turns into
// unaligned.
CommandStatus toggle_aligned_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const bool aligned = terminal.print_options.table.format == OutputFormat::FormatAligned;
  return apply(terminal, call, "format", aligned ? "unaligned" : "aligned");
}

// The earlier format is not remembered: starting from unaligned, the first call gives html and the
// second gives aligned, not unaligned.
CommandStatus toggle_html_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const bool html = terminal.print_options.table.format == OutputFormat::FormatHtml;
  return apply(terminal, call, "format", html ? "aligned" : "html");
}

CommandStatus title_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return apply_argument(terminal, call, "title");
}

CommandStatus field_separator_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return apply_argument(terminal, call, "fieldsep");
}

CommandStatus table_attributes_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return apply_argument(terminal, call, "tableattr");
}

// Without a value both toggle; \t on, \x auto and the like set the state.
CommandStatus tuples_only_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return apply_argument(terminal, call, "tuples_only");
}

CommandStatus expanded_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  return apply_argument(terminal, call, "expanded");
}

// The option name is required and read first; the value may be missing. "\pset format html" calls
// apply with "format" and "html", and "\pset format" calls it with "format" and null.
CommandStatus pset_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  const std::optional<std::string> option = next_argument(call);
  if (!option) return report_missing_argument(call);
  const std::optional<std::string> value = next_argument(call);
  return apply(terminal, call, option->c_str(), value ? value->c_str() : nullptr);
}
