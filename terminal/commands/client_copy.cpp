#include "terminal/commands/client_copy.h"

#include "terminal/commands/not_available.h"

bool run_client_copy(const char* /*arguments*/) {
  return report_not_available("copy");
}
