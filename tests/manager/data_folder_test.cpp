// The data folder the manager serves, case by case, and the kit's local folder
// found as kelmj-local finds it.

#include "manager/data_folder.h"

#include <gtest/gtest.h>

namespace {

// Apart from the empty PGDATA row, each row drops the winner of the one before and keeps the lower
// places filled, so two places swapped in rank fail a row.
TEST(DataFolder, TheNamedOnePgdataThenTheKitsLayoutThenTheKitsCluster) {
  struct Case {
    const char* name;
    // Filled by position, so the order of the fields matters to every row. An unset place, {},
    // differs from an empty one: PGDATA given as "" still wins over the true after it and yields
    // "".
    DataFolderPlaces places;
    const char* folder;
  };
  const Case cases[] = {
      {"-D wins", {"/named", "/srv/pg", true, "/kit", "/src", "/xdg", "/home/u"}, "/named"},
      {"PGDATA wins", {{}, "/srv/pg", true, "/kit", "/src", "/xdg", "/home/u"}, "/srv/pg"},
      {"an empty PGDATA is the server's to refuse", {{}, "", true, {}, {}, {}, "/home/u"}, ""},
      {"../data beside the current folder",
       {{}, {}, true, "/kit", "/src", "/xdg", "/home/u"},
       "../data"},
      {"KELM_LOCAL_DIR", {{}, {}, false, "/kit", "/src", "/xdg", "/home/u"}, "/kit/cluster/data"},
      {"a manager of the build tree",
       {{}, {}, false, {}, "/src", "/xdg", "/home/u"},
       "/src/local/cluster/data"},
      {"an installed manager",
       {{}, {}, false, {}, {}, "/xdg", "/home/u"},
       "/xdg/kelm-kit/cluster/data"},
      {"without XDG_DATA_HOME",
       {{}, {}, false, {}, {}, {}, "/home/u"},
       "/home/u/.local/share/kelm-kit/cluster/data"},
  };
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a mismatch; the name tells which row failed.
    EXPECT_EQ(choose_data_folder(c.places), c.folder) << c.name;
  }
}

TEST(DataFolder, FilesOfTheFolderInUse) {
  EXPECT_EQ(pid_file_of("/srv/pg"), "/srv/pg/postmaster.pid");
  // A relative folder stays relative in the result, not resolved against the current folder.
  EXPECT_EQ(log_file_of("../data"), "../data/brannock.log");
}

}  // namespace
