/*
 * Writes diagnostics to standard error after flushing stdout and the query output, so that a
 * message follows the rows printed before it; both overloads gather their arguments into a va_list
 * for one shared helper.
 */
#include "terminal/core/diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "platform/system_text.h"
#include "terminal/core/terminal_state.h"

namespace {

void report_error_with(const Reporter& reporter, const char* format, va_list arguments) {
  fflush(stdout);
  if (reporter.output.stream != stdout) fflush(reporter.output.stream);
  // Without a file name the message has no prefix; with one it starts like "prog:load.sql:12: ".
  if (reporter.input.file_name)
    // The script's name is content, in the client encoding in force.
    fprintf(stderr, "%s:%s:%u: ", reporter.run.program_name.c_str(),
            sjis_from_content(*reporter.input.file_name).c_str(), reporter.input.line_number);
  vfprintf(stderr, format, arguments);
}

}  // namespace

void report_error(const Reporter& reporter, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report_error_with(reporter, format, arguments);
  va_end(arguments);
}

void report_error(const Terminal& terminal, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  report_error_with(terminal.reporter, format, arguments);
  va_end(arguments);
}
