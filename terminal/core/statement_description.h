#pragma once
// \gdesc: the columns a statement would return, without running it.

struct CatalogAccess;

// Prepares the statement unnamed, asks the server to describe it and prints its
// columns' names and types. False when the server refuses it.
bool describe_statement(const CatalogAccess& access, const char* text);
