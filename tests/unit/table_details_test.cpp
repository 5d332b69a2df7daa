/*
 * Checks how relation_title turns a one-letter relation kind and a name into a Japanese title with
 * the name in double quotes.
 */
#include "terminal/catalog/table_details.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Letters are case-sensitive: 'S' gives a sequence, 's' a special relation.
TEST(TableDetails, TitlesEveryKindAndNamesAnUnknownOneByItsLetter) {
  const std::pair<char, const char*> cases[] = {
      {'r', "テーブル \"x\""},
      {'p', "パーティションテーブル \"x\""},
      {'v', "ビュー \"x\""},
      {'m', "マテリアライズドビュー \"x\""},
      {'S', "シーケンス \"x\""},
      {'i', "インデックス \"x\""},
      {'I', "パーティションインデックス \"x\""},
      {'f', "外部テーブル \"x\""},
      {'c', "複合型 \"x\""},
      {'t', "TOAST テーブル \"x\""},
      {'s', "特殊なリレーション \"x\""},
      {'z', "リレーション (種類 'z') \"x\""},
  };
  for (const auto& [kind, title] : cases) EXPECT_EQ(relation_title(kind, "x"), title) << kind;
}

}  // namespace
