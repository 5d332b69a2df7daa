#pragma once
// Named string variables in order of creation. A variable is on when it exists.

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct VariableEntry {
  std::string name;
  std::string value;
};

struct VariableStore {
  // The first entry is the head: its name is not valid, so it is never found or listed.
  // The list keeps the order of creation, which \set lists.
  std::list<VariableEntry> entries;
  // Every entry but the head by name, so that a lookup does not walk the list;
  // the keys view the names of the list's nodes, which never move.
  std::unordered_map<std::string_view, std::list<VariableEntry>::iterator> by_name;
};

std::unique_ptr<VariableStore> variable_store_create();
bool variable_name_is_valid(const char* name);
// Points into the store; valid until the variable is changed or deleted.
const char* variable_get(const VariableStore* store, const char* name);
bool variable_get_bool(const VariableStore* store, const char* name);
// A null value deletes the variable.
bool variable_set(VariableStore* store, const char* name, const char* value);
bool variable_set_bool(VariableStore* store, const char* name);
bool variable_delete(VariableStore* store, const char* name);
