/*
 * Passes the databases query to run_catalog_list and returns that call's result unchanged.
 */
#include "terminal/catalog/object_lists.h"

#include "terminal/catalog/catalog_list.h"
#include "terminal/catalog/list_rows.h"

bool list_databases(const CatalogAccess& access, bool with_descriptions) {
  return run_catalog_list(access, list_rows::kDatabases, nullptr, with_descriptions, false);
}
