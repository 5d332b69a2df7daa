/*
 * Exercises the variable store through its free functions, checking both what they return and the
 * order of the entries. Each test creates its own store, so no state carries over from one test to
 * another, but within a test the calls build on one another. Order is read straight from the
 * store's entry list, while values are read back through variable_get.
 */
#include "terminal/core/variable_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the names in list order, skipping the head entry, whose name fails the name rule. An
// emptied store therefore gives an empty list although entries still holds one element.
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

TEST(VariableStore, ADeletedVariableSetAgainComesLastAmongThousands) {
  auto store = variable_store_create();
  constexpr int kCount = 5000;
  for (int i = 0; i < kCount; ++i)
    ASSERT_TRUE(
        variable_set(store.get(), ("V" + std::to_string(i)).c_str(), std::to_string(i).c_str()));
  // Deletes the even indexes 0 to 4998, which leaves the 2500 odd ones in their original order.
  for (int i = 0; i < kCount; i += 2)
    variable_delete(store.get(), ("V" + std::to_string(i)).c_str());
  // V0 was just deleted, so this creates it anew at the end. V1 still exists, so the next call
  // changes its value and keeps its place at the front.
  EXPECT_TRUE(variable_set(store.get(), "V0", "again"));
  EXPECT_TRUE(variable_set(store.get(), "V1", "replaced"));
  // Starts at 2 because V0 and V1 now hold new values.
  for (int i = 2; i < kCount; ++i) {
    const char* value = variable_get(store.get(), ("V" + std::to_string(i)).c_str());
    if (i % 2 == 0)
      EXPECT_EQ(value, nullptr) << i;
    else
      EXPECT_STREQ(value, std::to_string(i).c_str());
  }
  const std::vector<std::string> names = listed_names(*store);
  // 5000 / 2 odd names plus the recreated V0 make 2501. The assertion ends the test on a wrong
  // size, before the list is indexed.
  ASSERT_EQ(names.size(), kCount / 2 + 1u);
  EXPECT_EQ(names.front(), "V1");
  EXPECT_EQ(names[1], "V3");
  EXPECT_EQ(names.back(), "V0");
  EXPECT_STREQ(variable_get(store.get(), "V0"), "again");
  EXPECT_STREQ(variable_get(store.get(), "V1"), "replaced");
}

TEST(VariableStore, AVariableIsOnWhenItExists) {
  auto store = variable_store_create();
  for (const char* value : {"off", "0", ""}) {
    variable_set(store.get(), "FLAG", value);
    EXPECT_TRUE(variable_get_bool(store.get(), "FLAG")) << value;
  }
  // A null value removes the variable, unlike the empty string above, which leaves it existing and
  // so on.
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
  } cases[] = {{"abc_XYZ_09", true}, {"", true},   {"a-b", false},
               {"a b", false},       {" ", false}, {"\x83\x5c", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(variable_set(store.get(), c.name, "v"), c.valid) << c.name;
    // Each valid name is deleted right after it is set, so only the head entry is left when the
    // loop ends.
    EXPECT_EQ(variable_delete(store.get(), c.name), c.valid) << c.name;
  }
  // The head entry can be neither found nor removed.
  EXPECT_EQ(variable_get(store.get(), " "), nullptr);
  EXPECT_EQ(store->entries.size(), 1u);
}

TEST(VariableStore, ASettingReadsTheVariableOfItsNameWhateverSetIt) {
  auto store = variable_store_create();
  EXPECT_EQ(variable_get(store.get(), Setting::OnErrorStop), nullptr);
  variable_set(store.get(), "ON_ERROR_STOP", "on");
  EXPECT_STREQ(variable_get(store.get(), Setting::OnErrorStop), "on");
  variable_set(store.get(), Setting::OnErrorStop, "again");
  EXPECT_STREQ(variable_get(store.get(), "ON_ERROR_STOP"), "again");
  // Removal by name is seen through the setting too, and it keeps ON_ERROR_STOP out of the list
  // compared below.
  variable_delete(store.get(), "ON_ERROR_STOP");
  EXPECT_FALSE(variable_get_bool(store.get(), Setting::OnErrorStop));
  // Set through the setting, it is created by name, last in order.
  variable_set(store.get(), "OTHER", "x");
  EXPECT_TRUE(variable_set(store.get(), Setting::LastOid, "42"));
  EXPECT_STREQ(variable_get(store.get(), "LASTOID"), "42");
  EXPECT_EQ(listed_names(*store), (std::vector<std::string>{"OTHER", "LASTOID"}));
  EXPECT_TRUE(variable_set(store.get(), Setting::LastOid, nullptr));
  EXPECT_EQ(variable_get(store.get(), Setting::LastOid), nullptr);
  EXPECT_STREQ(setting_name(Setting::SingleStep), "SINGLESTEP");
}

TEST(VariableStore, DeletingAMissingVariableSucceedsAndNoStoreFails) {
  auto store = variable_store_create();
  // The result tells whether the request was acceptable, not whether something was removed: a
  // valid name that was never set still gives true.
  EXPECT_TRUE(variable_delete(store.get(), "NEVER"));
  EXPECT_FALSE(variable_delete(nullptr, "X"));
  EXPECT_FALSE(variable_set(nullptr, "X", "1"));
  EXPECT_EQ(variable_get(nullptr, "X"), nullptr);
}

}  // namespace
