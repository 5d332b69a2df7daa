#include "terminal/catalog/relation_lists.h"

#include "terminal/commands/not_available.h"

bool list_relations(const char* /*type_letters*/, const char* /*pattern*/, bool /*verbose*/) {
  return report_not_available("d");
}
