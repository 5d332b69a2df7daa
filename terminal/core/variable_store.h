#pragma once
// Named string variables in order of creation. A variable is on when it exists.

#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct VariableEntry {
  std::string name;
  std::string value;
};

// The index hashes a name in one pass over its bytes, also when it comes as a
// NUL-terminated text: a lookup measures no length and calls no comparison.
struct VariableNameHash {
  using is_transparent = void;
  static constexpr std::size_t kOffset = 14695981039346656037ull;
  static constexpr std::size_t kPrime = 1099511628211ull;
  std::size_t operator()(std::string_view name) const noexcept {
    std::size_t hash = kOffset;
    for (const char byte : name) hash = (hash ^ static_cast<unsigned char>(byte)) * kPrime;
    return hash;
  }
  std::size_t operator()(const char* name) const noexcept {
    std::size_t hash = kOffset;
    for (; *name != '\0'; ++name) hash = (hash ^ static_cast<unsigned char>(*name)) * kPrime;
    return hash;
  }
};

struct VariableNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view left, std::string_view right) const noexcept {
    return left == right;
  }
  // Names in the index hold no NUL.
  bool operator()(const char* left, std::string_view right) const noexcept {
    for (const char byte : right) {
      if (*left++ != byte) return false;
    }
    return *left == '\0';
  }
  bool operator()(std::string_view left, const char* right) const noexcept {
    return (*this)(right, left);
  }
};

// The variables the terminal reads for every line or statement. Each has a
// place of its own in the store, kept while the variable exists, so reading
// one is an index, not a lookup by name.
enum class Setting : unsigned char {
  Quiet,
  Echo,
  EchoHidden,
  OnErrorStop,
  SingleLine,
  SingleStep,
  IgnoreEof,
  LastOid,
};
inline constexpr std::size_t kSettingCount = static_cast<std::size_t>(Setting::LastOid) + 1;

// The setting's variable name.
const char* setting_name(Setting setting);

struct VariableStore {
  // The first entry is the head: its name is not valid, so it is never found or listed.
  // The list keeps the order of creation, which \set lists.
  std::list<VariableEntry> entries;
  // Every entry but the head by name, so that a lookup does not walk the list;
  // the keys view the names of the list's nodes, which never move.
  std::unordered_map<std::string_view, std::list<VariableEntry>::iterator, VariableNameHash,
                     VariableNameEqual>
      by_name;
  // The entry of each setting that exists, else null.
  std::array<VariableEntry*, kSettingCount> settings{};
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

// The same for the settings, without a lookup.
inline const char* variable_get(const VariableStore* store, Setting setting) {
  if (store == nullptr) return nullptr;
  const VariableEntry* entry = store->settings[static_cast<std::size_t>(setting)];
  return entry != nullptr ? entry->value.c_str() : nullptr;
}
inline bool variable_get_bool(const VariableStore* store, Setting setting) {
  return variable_get(store, setting) != nullptr;
}
bool variable_set(VariableStore* store, Setting setting, const char* value);
bool variable_set_bool(VariableStore* store, Setting setting);
