#include "terminal/catalog/object_lists.h"

#include "terminal/commands/not_available.h"

bool list_aggregates(const char* /*pattern*/) {
  return report_not_available("da");
}

bool list_functions(const char* /*pattern*/, bool /*verbose*/) {
  return report_not_available("df");
}

bool list_types(const char* /*pattern*/, bool /*verbose*/) {
  return report_not_available("dT");
}

bool list_operators(const char* /*pattern*/) {
  return report_not_available("do");
}

bool list_databases(bool /*with_descriptions*/) {
  return report_not_available("l");
}

bool list_permissions(const char* /*pattern*/) {
  return report_not_available("z");
}

bool list_comments(const char* /*pattern*/) {
  return report_not_available("dd");
}
