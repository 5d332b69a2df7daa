// The variable store: an ordered list anchored by a head entry that no valid
// name can reach.

#include "terminal/core/variable_store.h"

#include <cstring>

#include "terminal/text/name_bytes.h"

namespace {

VariableEntry* find_entry(const VariableStore* store, const char* name) {
  for (const VariableEntry& entry : store->entries)
    if (entry.name == name) return const_cast<VariableEntry*>(&entry);
  return nullptr;
}

}  // namespace

std::unique_ptr<VariableStore> variable_store_create() {
  auto store = std::make_unique<VariableStore>();
  store->entries.push_back({" ", ""});
  return store;
}

bool variable_name_is_valid(const char* name) {
  for (; *name != '\0'; ++name)
    if (!is_name_byte(*name)) return false;
  return true;
}

const char* variable_get(const VariableStore* store, const char* name) {
  if (store == nullptr || name == nullptr || !variable_name_is_valid(name)) return nullptr;
  const VariableEntry* entry = find_entry(store, name);
  return entry != nullptr ? entry->value.c_str() : nullptr;
}

bool variable_get_bool(const VariableStore* store, const char* name) {
  return variable_get(store, name) != nullptr;
}

bool variable_set(VariableStore* store, const char* name, const char* value) {
  if (value == nullptr) return variable_delete(store, name);
  if (store == nullptr || name == nullptr || !variable_name_is_valid(name)) return false;
  if (VariableEntry* entry = find_entry(store, name))
    entry->value = value;
  else
    store->entries.push_back({name, value});
  return true;
}

bool variable_set_bool(VariableStore* store, const char* name) {
  return variable_set(store, name, "");
}

bool variable_delete(VariableStore* store, const char* name) {
  if (store == nullptr || name == nullptr || !variable_name_is_valid(name)) return false;
  store->entries.remove_if([name](const VariableEntry& entry) { return entry.name == name; });
  return true;
}
