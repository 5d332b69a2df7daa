// Help: \? \h \help \copyright.

#include <libpq-fe.h>

#include "terminal/commands/command_table.h"
#include "terminal/core/terminal_state.h"
#include "terminal/output/help_texts.h"

CommandStatus command_help_command(CommandCall& /*call*/) {
  // Without a connection there is no database to name.
  const char* database = PQdb(terminal.connection.get());
  print_command_help({database != nullptr ? database : "", terminal.print_options.table,
                      !terminal.stdio_not_terminal});
  return CommandStatus::CommandDone;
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
