#pragma once
// \d and \d{t|i|s|v|S}: the relations of the database.

// type_letters: any of t, v, i, s, S (other characters ignored); pattern may be null.
// True when the server answered the query.
bool list_relations(const char* type_letters, const char* pattern, bool verbose);
