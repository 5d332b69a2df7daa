// The data folder of the manager.

#include "manager/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "manager/manager_texts.h"
#include "platform/process.h"
#include "platform/runtime.h"

namespace {

// With empty_is_unset an empty value counts as missing, as ${NAME:-default} treats it in the
// shell; without it an empty value is returned as a set one.
std::optional<std::string> environment(const char* name, bool empty_is_unset) {
  const char* value = std::getenv(name);
  if (value == nullptr || (empty_is_unset && *value == '\0')) return std::nullopt;
  return std::string(value);
}

// The error_code form makes a path that cannot be examined count as no folder instead of throwing.
bool is_folder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

// The manager of the build tree lies in this folder; the build says where.
std::optional<std::string> source_tree_of_build() {
#if defined(KELM_MANAGER_BUILD_DIR) && defined(KELM_SOURCE_DIR)
  std::error_code error;
  const std::filesystem::path own = executable_directory();
  // Compares the folders themselves and not their spelling, so a path through a symbolic link
  // matches too. On an error equivalent returns false here, and the manager counts as installed.
  if (!own.empty() && std::filesystem::equivalent(own, KELM_MANAGER_BUILD_DIR, error)) {
    return std::string(KELM_SOURCE_DIR);
  }
#endif
  return std::nullopt;
}

}  // namespace

// With HOME=/home/u and no other place known, this gives /home/u/.local/share/kelm-kit.
std::string kit_local_folder(const DataFolderPlaces& places) {
  if (places.kelm_local_dir) return *places.kelm_local_dir;
  if (places.source_tree) return *places.source_tree + "/local";
  const std::string data_home =
      places.xdg_data_home ? *places.xdg_data_home : places.home + "/.local/share";
  return data_home + "/kelm-kit";
}

std::string kit_cluster_data_folder(const DataFolderPlaces& places) {
  return kit_local_folder(places) + "/cluster/data";
}

std::string choose_data_folder(const DataFolderPlaces& places) {
  if (places.named) return *places.named;
  if (places.pgdata) return *places.pgdata;
  if (places.parent_holds_data) return manager_texts::kDataDirectory;
  return kit_cluster_data_folder(places);
}

DataFolderPlaces current_data_folder_places(std::optional<std::string> named) {
  DataFolderPlaces places;
  places.named = std::move(named);
  places.pgdata = environment("PGDATA", false);
  places.parent_holds_data = is_folder(manager_texts::kDataDirectory);
  places.kelm_local_dir = environment("KELM_LOCAL_DIR", true);
  places.source_tree = source_tree_of_build();
  places.xdg_data_home = environment("XDG_DATA_HOME", true);
  places.home = environment("HOME", false).value_or("");
  return places;
}

std::string settle_data_folder(std::optional<std::string> named) {
  const DataFolderPlaces places = current_data_folder_places(std::move(named));
  const std::string folder = choose_data_folder(places);
  if (places.named || !places.pgdata) put_environment(("PGDATA=" + folder).c_str());
  return folder;
}

std::string pid_file_of(const std::string& data_folder) {
  return data_folder + "/" + manager_texts::kPidFileName;
}

std::string log_file_of(const std::string& data_folder) {
  return data_folder + "/" + manager_texts::kServerLogName;
}
