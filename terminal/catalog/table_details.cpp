#include "terminal/catalog/table_details.h"

#include "terminal/commands/not_available.h"

bool describe_relation(const char* /*name*/, bool /*verbose*/) {
  return report_not_available("d");
}
