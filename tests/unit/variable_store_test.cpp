#include "terminal/core/variable_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> listed_names(const VariableStore& store) {
  std::vector<std::string> names;
  for (const VariableEntry& entry : store.entries)
    if (variable_name_is_valid(entry.name.c_str())) names.push_back(entry.name);
  return names;
}

TEST(VariableStore, KeepsOrderOfCreationAndReplacesInPlace) {
  auto store = variable_store_create();
  EXPECT_TRUE(variable_set(store.get(), "B", "1"));
  EXPECT_TRUE(variable_set(store.get(), "A", "2"));
  EXPECT_TRUE(variable_set(store.get(), "B", "3"));
  EXPECT_STREQ(variable_get(store.get(), "B"), "3");
  EXPECT_EQ(listed_names(*store), (std::vector<std::string>{"B", "A"}));
}

TEST(VariableStore, AVariableIsOnWhenItExists) {
  auto store = variable_store_create();
  for (const char* value : {"off", "0", ""}) {
    variable_set(store.get(), "FLAG", value);
    EXPECT_TRUE(variable_get_bool(store.get(), "FLAG")) << value;
  }
  EXPECT_TRUE(variable_set(store.get(), "FLAG", nullptr));
  EXPECT_FALSE(variable_get_bool(store.get(), "FLAG"));
  EXPECT_TRUE(variable_set_bool(store.get(), "FLAG"));
  EXPECT_STREQ(variable_get(store.get(), "FLAG"), "");
}

TEST(VariableStore, NameRule) {
  auto store = variable_store_create();
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"abc_XYZ_09", true}, {"", true}, {"a-b", false}, {"a b", false},
               {" ", false},         {"\x83\x5c", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(variable_set(store.get(), c.name, "v"), c.valid) << c.name;
    EXPECT_EQ(variable_delete(store.get(), c.name), c.valid) << c.name;
  }
  // The head entry can be neither found nor removed.
  EXPECT_EQ(variable_get(store.get(), " "), nullptr);
  EXPECT_EQ(store->entries.size(), 1u);
}

TEST(VariableStore, DeletingAMissingVariableSucceedsAndNoStoreFails) {
  auto store = variable_store_create();
  EXPECT_TRUE(variable_delete(store.get(), "NEVER"));
  EXPECT_FALSE(variable_delete(nullptr, "X"));
  EXPECT_FALSE(variable_set(nullptr, "X", "1"));
  EXPECT_EQ(variable_get(nullptr, "X"), nullptr);
}

}  // namespace
