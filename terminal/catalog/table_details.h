#pragma once
// \d name: the columns and footers of one relation.

// True when the table was printed; false when the relation does not exist or a query failed.
bool describe_relation(const char* name, bool verbose);

