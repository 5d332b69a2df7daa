#pragma once
// \d name: the columns and footers of one relation.

#include <cstddef>

// True when the table was printed; false when the relation does not exist or a query failed.
bool describe_relation(const char* name, bool verbose);

// A block of size bytes; when memory is exhausted the program ends with status 1.
void* checked_alloc(std::size_t size);
