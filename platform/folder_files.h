#pragma once
// Files of one folder reached through a descriptor of the folder, so that
// nobody who may write the folder's parent can swap the folder between two
// steps, and never through a symbolic link planted at a file's name: the
// manager's log, its copy and the server's process-id file.

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>

// Owns a file descriptor; -1 is none.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor();
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  int release();

 private:
  int fd_ = -1;
};

class FolderFiles {
 public:
  // The folder as it is now; a folder that cannot be opened has no files.
  explicit FolderFiles(const std::string& folder);

  bool is_open() const { return folder_.is_open(); }

  // The file opened for reading and appending, made (0600) when missing; none when it is
  // not a regular file of the account this process runs as, or is a link.
  Descriptor open_own_for_appending(const std::string& name) const;
  // The file's first line, when it is a regular file (not a link).
  std::optional<std::string> first_line(const std::string& name) const;
  // Removes the name (a link itself, never what it points to).
  void remove(const std::string& name) const;
  // The first length bytes of source written to a new file of this folder
  // (created exclusively under a temporary name, 0600), then renamed over name:
  // whatever stood at name, a link included, is replaced, never written into.
  bool replace_with_copy(const std::string& name, int source, off_t length) const;

 private:
  Descriptor folder_;
};

// The size of an open file; none when it cannot be told.
std::optional<off_t> descriptor_size(int fd);
// Empties an open file.
bool descriptor_truncate(int fd);
// At most the last count bytes of an open file.
std::string descriptor_tail(int fd, std::size_t count);

// Whether accounts other than the owner of the folder that holds path (the
// folder's parent) may write it: then anyone of them can rename path's folder
// and put another in its place. A sticky folder counts as safe.
bool parent_writable_by_others(const std::string& path);

// A file that only the running account may change, opened by its path without
// following a link at its last name.
enum class PrivateFileCheck {
  Usable,
  Missing,       // no file of that name (and none was to be made)
  Link,          // a symbolic link stands at the name
  NotRegular,    // a folder, a device, a FIFO...
  OtherOwner,    // the file belongs to another account
  OpenToOthers,  // group or others may write it
  Failed,        // the C library's error number tells
};

struct PrivateFile {
  Descriptor file;  // open for reading and writing when Usable
  PrivateFileCheck check = PrivateFileCheck::Failed;
  int error_number = 0;
};

// Opens the file for reading and writing; create makes a missing one (0600).
PrivateFile open_private_file_checked(const std::string& path, bool create);
// An advisory lock on the whole file, held until the descriptor closes or unlock.
bool lock_file(int fd, bool exclusive);
void unlock_file(int fd);
// Writes bytes at the file's end; on failure the file is cut back to the
// length it had, so no partial line remains, and false (errno kept).
bool append_to_file(int fd, const std::string& bytes);
// Makes bytes the file's content, writing over it from the start (a content no
// longer than the file's needs no more room on the disk).
bool rewrite_file(int fd, const std::string& bytes);
// The length bytes of an open file from offset on (fewer at its end) into
// part; false, with errno, on error.
bool read_file_part(int fd, off_t offset, std::size_t length, std::string& part);
// Makes the bytes from offset to the end the file's content, moved forward
// block by block (no more room on the disk, no copy of the whole in memory);
// false, with errno, on failure.
bool move_to_start(int fd, off_t offset);
