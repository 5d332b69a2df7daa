// Help: \? \h \help \copyright.

#include <libpq-fe.h>

#include <string>

#include "terminal/commands/command_table.h"
#include "terminal/core/connection.h"
#include "terminal/core/query_output.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/help_texts.h"

CommandStatus command_help_command(CommandCall& call) {
  Terminal& terminal = call.terminal;
  // Without a connection there is no database to name.
  const std::string database = connection_database_name(terminal.session.connection.get());
  return status_of(standard_output_written(
      terminal.reporter, print_command_help({database.c_str(), terminal.print_options.table,
                                             !terminal.run.stdio_not_terminal})));
}

// Raw: the topic may hold blanks ("\h create table").
CommandStatus sql_help_command(CommandCall& call) {
  const char* topic = call.arguments;
  if (topic != nullptr) {
    while (*topic == ' ' || *topic == '\t' || *topic == '\n' || *topic == '\r') ++topic;
  }
  print_sql_help(topic);
  return CommandStatus::CommandDone;
}

CommandStatus copyright_command(CommandCall& /*call*/) {
  print_distribution_terms();
  return CommandStatus::CommandDone;
}
