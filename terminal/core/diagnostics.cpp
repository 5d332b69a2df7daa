#include "terminal/core/diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "platform/system_text.h"
#include "terminal/core/connection.h"
#include "terminal/core/terminal_state.h"

void report_error(const Terminal& terminal, const char* format, ...) {
  fflush(stdout);
  if (terminal.output.stream != stdout) fflush(terminal.output.stream);
  if (terminal.input.file_name)
    // The script's name is content, in the client encoding in force.
    fprintf(stderr, "%s:%s:%u: ", terminal.run.program_name.c_str(),
            sjis_from_content(*terminal.input.file_name).c_str(), terminal.input.line_number);
  va_list arguments;
  va_start(arguments, format);
  vfprintf(stderr, format, arguments);
  va_end(arguments);
}

void forward_notice(void* argument, const char* message) {
  const Terminal& terminal = *static_cast<const Terminal*>(argument);
  // In the client encoding in force, which a script may have set to another.
  report_error(terminal, "%s",
               libpq_message_shown(terminal.session.connection.get(), message).c_str());
}
