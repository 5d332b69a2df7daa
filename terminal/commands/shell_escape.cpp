#include "terminal/commands/shell_escape.h"

#include "terminal/commands/not_available.h"

bool edit_query_buffer(const char* /*file_name*/, std::string* /*query_buffer*/) {
  return report_not_available("e");
}

bool run_shell_command(const char* /*command_text*/) {
  return report_not_available("!");
}
