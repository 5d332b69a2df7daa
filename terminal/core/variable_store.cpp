// The variable store: an ordered list anchored by a head entry that no valid
// name can reach, with a hash index of its other entries.

#include "terminal/core/variable_store.h"

#include <cstring>
#include <iterator>

#include "terminal/text/name_bytes.h"

namespace {

// In the order of Setting.
constexpr const char* kSettingNames[] = {"QUIET",      "ECHO",       "ECHO_HIDDEN", "ON_ERROR_STOP",
                                         "SINGLELINE", "SINGLESTEP", "IGNOREEOF",   "LASTOID"};
static_assert(std::size(kSettingNames) == kSettingCount);

// The place of the setting of this name, or null when the name is no setting's.
VariableEntry** setting_place(VariableStore* store, const char* name) {
  for (std::size_t index = 0; index < kSettingCount; ++index) {
    if (std::strcmp(kSettingNames[index], name) == 0) return &store->settings[index];
  }
  return nullptr;
}

VariableEntry* find_entry(const VariableStore* store, const char* name) {
  const auto found = store->by_name.find(name);
  return found != store->by_name.end() ? &*found->second : nullptr;
}

}  // namespace

const char* setting_name(Setting setting) {
  return kSettingNames[static_cast<std::size_t>(setting)];
}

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
  // Only valid names are in the index, so an invalid one is simply not found.
  if (store == nullptr || name == nullptr) return nullptr;
  const VariableEntry* entry = find_entry(store, name);
  return entry != nullptr ? entry->value.c_str() : nullptr;
}

bool variable_get_bool(const VariableStore* store, const char* name) {
  return variable_get(store, name) != nullptr;
}

bool variable_set(VariableStore* store, const char* name, const char* value) {
  if (value == nullptr) return variable_delete(store, name);
  if (store == nullptr || name == nullptr) return false;
  // A name in the index is valid; only a new one is checked.
  if (VariableEntry* entry = find_entry(store, name)) {
    entry->value = value;
  } else {
    if (!variable_name_is_valid(name)) return false;
    const auto added = store->entries.insert(store->entries.end(), {name, value});
    store->by_name.emplace(added->name, added);
    if (VariableEntry** place = setting_place(store, name)) *place = &*added;
  }
  return true;
}

bool variable_set_bool(VariableStore* store, const char* name) {
  return variable_set(store, name, "");
}

bool variable_delete(VariableStore* store, const char* name) {
  if (store == nullptr || name == nullptr || !variable_name_is_valid(name)) return false;
  const auto found = store->by_name.find(name);
  if (found != store->by_name.end()) {
    const auto entry = found->second;
    store->by_name.erase(found);
    if (VariableEntry** place = setting_place(store, name)) *place = nullptr;
    store->entries.erase(entry);
  }
  return true;
}

bool variable_set(VariableStore* store, Setting setting, const char* value) {
  VariableEntry* entry =
      store != nullptr ? store->settings[static_cast<std::size_t>(setting)] : nullptr;
  if (entry == nullptr || value == nullptr)
    return variable_set(store, setting_name(setting), value);
  // LASTOID is set after every command, mostly to the value it has.
  if (std::strcmp(entry->value.c_str(), value) != 0) entry->value = value;
  return true;
}

bool variable_set_bool(VariableStore* store, Setting setting) {
  return variable_set(store, setting, "");
}
