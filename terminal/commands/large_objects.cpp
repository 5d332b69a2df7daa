#include "terminal/commands/large_objects.h"

#include "terminal/commands/not_available.h"

bool lo_import_command(const char* /*file_name*/, const char* /*comment*/) {
  return report_not_available("lo_import");
}

bool lo_export_command(const char* /*object_id*/, const char* /*file_name*/) {
  return report_not_available("lo_export");
}

bool lo_unlink_command(const char* /*object_id*/) {
  return report_not_available("lo_unlink");
}

bool lo_list_command() {
  return report_not_available("lo_list");
}
