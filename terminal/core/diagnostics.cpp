#include "terminal/core/diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "terminal/core/terminal_state.h"

void report_error(const char* format, ...) {
  fflush(stdout);
  if (terminal.query_output != stdout) fflush(terminal.query_output);
  if (terminal.input_file_name)
    fprintf(stderr, "%s:%s:%u: ", terminal.program_name.c_str(),
            terminal.input_file_name->c_str(), terminal.input_line_number);
  va_list arguments;
  va_start(arguments, format);
  vfprintf(stderr, format, arguments);
  va_end(arguments);
}

void forward_notice(void*, const char* message) { report_error("%s", message); }
