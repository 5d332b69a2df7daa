#pragma once
// Which data folder the manager serves. The one its command line names (-D),
// else PGDATA when it is set. Otherwise the
// kit's layout where it exists, "../data" when the current folder's parent
// holds a data folder (a kit unpacked as bin/ beside data/), and else the kit's
// local cluster, the one kelmj-local creates and starts, so that both programs
// serve the same server wherever the manager was started from.

#include <optional>
#include <string>

// What the choice depends on, gathered from the environment and the file system.
struct DataFolderPlaces {
  std::optional<std::string> named;           // -D/--data on the command line
  std::optional<std::string> pgdata;          // PGDATA, when set
  bool parent_holds_data = false;             // ../data is a folder
  std::optional<std::string> kelm_local_dir;  // KELM_LOCAL_DIR, when set and not empty
  // The kit's source folder, when the manager runs from its build tree.
  std::optional<std::string> source_tree;
  std::optional<std::string> xdg_data_home;  // XDG_DATA_HOME, when set and not empty
  std::string home;                          // HOME
};

// The kit's local folder as kelmj-local finds it: KELM_LOCAL_DIR; else local/
// of the source tree for a manager of the build tree; else kelm-kit in
// ${XDG_DATA_HOME:-$HOME/.local/share} for an installed one.
std::string kit_local_folder(const DataFolderPlaces& places);
// The data folder of the kit's local cluster: cluster/data of that folder.
std::string kit_cluster_data_folder(const DataFolderPlaces& places);

std::string choose_data_folder(const DataFolderPlaces& places);

// The places of this process, with the folder its command line names.
DataFolderPlaces current_data_folder_places(std::optional<std::string> named);

// Chooses the data folder and puts it into PGDATA unless it came from there,
// so that the server and the reset tool get it too; returns it.
std::string settle_data_folder(std::optional<std::string> named);

// The server's process-id file and the log file of its output in a data folder.
std::string pid_file_of(const std::string& data_folder);
std::string log_file_of(const std::string& data_folder);
