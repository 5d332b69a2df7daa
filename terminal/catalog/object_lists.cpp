#include "terminal/catalog/object_lists.h"

#include "terminal/catalog/catalog_list.h"
#include "terminal/catalog/list_rows.h"

bool list_databases(Terminal& terminal, bool with_descriptions) {
  return run_catalog_list(terminal, list_rows::kDatabases, nullptr, with_descriptions, false);
}
