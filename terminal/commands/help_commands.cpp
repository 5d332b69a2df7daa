// Help: \? \h \help \copyright.

#include "terminal/commands/command_table.h"
#include "terminal/output/help_texts.h"

CommandStatus command_help_command(CommandCall& /*call*/) {
  print_command_help();
  return CommandDone;
}

// Raw: the topic may hold blanks ("\h create table").
CommandStatus sql_help_command(CommandCall& call) {
  const char* topic = call.arguments;
  if (topic != nullptr) {
    while (*topic == ' ' || *topic == '\t' || *topic == '\n' || *topic == '\r') ++topic;
  }
  print_sql_help(topic);
  return CommandDone;
}

CommandStatus copyright_command(CommandCall& /*call*/) {
  print_distribution_terms();
  return CommandDone;
}
