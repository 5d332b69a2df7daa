// Files of a folder through its descriptor, with openat and O_NOFOLLOW.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "platform/folder_files.h"

// Closes the descriptor held; the test skips -1, which marks an object that never held one or
// whose descriptor was moved away.
Descriptor::~Descriptor() {
  if (fd_ >= 0) close(fd_);
}

// The descriptor held so far is closed before the other's is taken over. Without the self test,
// assigning an object to itself would close its descriptor and then keep the dead number.
Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.release();
  }
  return *this;
}

// Gives the descriptor up to the caller, who must close it from now on; the -1 left behind keeps
// the destructor from closing it too.
int Descriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

namespace {

// Asks about the open descriptor, not the name, so the answer holds for the very file that will be
// used even if the name is changed meanwhile. A failing fstat counts as no.
bool own_regular_file(int fd) {
  struct stat facts {};
  return fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_uid == geteuid();
}

// write may take fewer bytes than offered, so the loop goes on with the rest; a result of 0 counts
// as failure, or the loop might never end.
bool write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies [0, length) of source into target by offset, leaving source's own
// position (and its appending writer) alone.
bool copy_range(int source, int target, off_t length) {
  std::vector<char> block(64 * 1024);
  off_t offset = 0;
  while (offset < length) {
    // With a length of 150000 and full reads, the blocks are 65536, 65536 and 18928 bytes, so
    // nothing past length is copied even when source grows meanwhile.
    const std::size_t want = static_cast<std::size_t>(
        std::min<off_t>(length - offset, static_cast<off_t>(block.size())));
    const ssize_t got = pread(source, block.data(), want, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got == 0;  // a file emptied meanwhile: what was there is copied
    if (!write_all(target, block.data(), static_cast<std::size_t>(got))) return false;
    offset += got;
  }
  return true;
}

// For the name "log" this gives something like ".log.123.tmp". The number makes a clash unlikely,
// not impossible; replace_with_copy tries again when the name is taken.
std::string temporary_name(const std::string& name) {
  static thread_local std::mt19937_64 numbers{std::random_device{}()};
  return "." + name + "." + std::to_string(numbers() % 1'000'000'000'000ULL) + ".tmp";
}

}  // namespace

FolderFiles::FolderFiles(const std::string& folder)
    : folder_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

Descriptor FolderFiles::open_own_for_appending(const std::string& name) const {
  if (!folder_.is_open()) return {};
  Descriptor file(openat(folder_.get(), name.c_str(),
                         O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
  // A file that fails the check is closed by its Descriptor on return.
  if (!file.is_open() || !own_regular_file(file.get())) return {};
  return file;
}

std::optional<std::string> FolderFiles::first_line(const std::string& name) const {
  if (!folder_.is_open()) return std::nullopt;
  // Non-blocking: a FIFO put at the name must not hold the manager.
  Descriptor file(openat(folder_.get(), name.c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  struct stat facts {};
  if (!file.is_open() || fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
    return std::nullopt;
  }
  // The newline must come within the first 256 bytes; a longer first line is answered as none.
  char bytes[256];
  ssize_t got;
  while ((got = pread(file.get(), bytes, sizeof bytes, 0)) < 0 && errno == EINTR) {
  }
  if (got < 0) return std::nullopt;
  std::string text(bytes, static_cast<std::size_t>(got));
  const std::size_t newline = text.find('\n');
  if (newline == std::string::npos) return std::nullopt;  // not written whole yet
  return text.substr(0, newline);
}

void FolderFiles::remove(const std::string& name) const {
  // With flags of 0 unlinkat does not remove a folder; a missing name is simply left so.
  if (folder_.is_open()) unlinkat(folder_.get(), name.c_str(), 0);
}

bool FolderFiles::replace_with_copy(const std::string& name, int source, off_t length) const {
  if (!folder_.is_open()) return false;
  std::string temporary;
  Descriptor copy;
  for (int tries = 0; tries < 20 && !copy.is_open(); ++tries) {
    temporary = temporary_name(name);
    copy =
        Descriptor(openat(folder_.get(), temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
    // Only a name already taken is worth another try; any other error would come again.
    if (!copy.is_open() && errno != EEXIST) return false;
  }
  if (!copy.is_open()) return false;
  const bool copied = copy_range(source, copy.get(), length);
  // A failed copy is never renamed, so name keeps what it had. Both names lie in the same folder,
  // which lets the rename swap the file in one step.
  if (!copied || renameat(folder_.get(), temporary.c_str(), folder_.get(), name.c_str()) != 0) {
    unlinkat(folder_.get(), temporary.c_str(), 0);
    return false;
  }
  return true;
}

std::optional<off_t> descriptor_size(int fd) {
  struct stat facts {};
  if (fstat(fd, &facts) != 0) return std::nullopt;
  return facts.st_size;
}

bool descriptor_truncate(int fd) { return ftruncate(fd, 0) == 0; }

std::string descriptor_tail(int fd, std::size_t count) {
  const std::optional<off_t> size = descriptor_size(fd);
  if (!size || *size <= 0) return {};
  // Of 1000 bytes with a count of 300 the tail starts at 700; of 200 bytes it starts at 0 and is
  // the whole file.
  const off_t start = *size > static_cast<off_t>(count) ? *size - static_cast<off_t>(count) : 0;
  std::string tail(static_cast<std::size_t>(*size - start), '\0');
  std::size_t filled = 0;
  while (filled < tail.size()) {
    const ssize_t got =
        pread(fd, tail.data() + filled, tail.size() - filled, start + static_cast<off_t>(filled));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  // The file may have shrunk since its size was taken; only the bytes really read are kept.
  tail.resize(filled);
  return tail;
}

bool parent_writable_by_others(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return false;
  absolute = absolute.lexically_normal();
  if (!absolute.has_filename()) absolute = absolute.parent_path();  // a trailing slash
  struct stat facts {};
  if (stat(absolute.parent_path().c_str(), &facts) != 0) return false;
  const bool others_write = (facts.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  const bool sticky = (facts.st_mode & S_ISVTX) != 0;
  const bool stranger_owns = facts.st_uid != geteuid() && facts.st_uid != 0;
  // Mode 0775 gives true, 1777 gives false because the sticky bit keeps others from renaming what
  // is not theirs. An owner other than this account or root counts whatever the mode, since an
  // owner can change it.
  return (others_write && !sticky) || stranger_owns;
}

PrivateFile open_private_file_checked(const std::string& path, bool create) {
  PrivateFile opened;
  // Non-blocking: a FIFO planted at the name must not hold the program.
  const int flags =
      O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
  opened.file = Descriptor(open(path.c_str(), flags, 0600));
  if (!opened.file.is_open()) {
    // Kept before lstat, which may set errno itself.
    opened.error_number = errno;
    struct stat facts {};
    if (errno == ENOENT) {
      opened.check = PrivateFileCheck::Missing;
    } else if (lstat(path.c_str(), &facts) == 0 && S_ISLNK(facts.st_mode)) {
      opened.check = PrivateFileCheck::Link;
    } else if (errno == EISDIR || errno == ENXIO) {
      opened.check = PrivateFileCheck::NotRegular;
    }
    return opened;
  }
  struct stat facts {};
  if (fstat(opened.file.get(), &facts) != 0) {
    opened.error_number = errno;
  } else if (!S_ISREG(facts.st_mode)) {
    opened.check = PrivateFileCheck::NotRegular;
  } else if (facts.st_uid != geteuid()) {
    opened.check = PrivateFileCheck::OtherOwner;
  } else if ((facts.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    opened.check = PrivateFileCheck::OpenToOthers;
  } else {
    const int status = fcntl(opened.file.get(), F_GETFL);
    // Non-blocking mode was wanted for the open alone; later reads and writes get the usual
    // behaviour.
    if (status >= 0) fcntl(opened.file.get(), F_SETFL, status & ~O_NONBLOCK);
    opened.check = PrivateFileCheck::Usable;
    return opened;
  }
  // Closes the rejected file, so only a Usable result carries an open descriptor.
  opened.file = Descriptor();
  return opened;
}

// Waits until the lock is free; a signal during the wait only starts it again.
bool lock_file(int fd, bool exclusive) {
  while (flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

void unlock_file(int fd) { flock(fd, LOCK_UN); }

bool append_to_file(int fd, const std::string& bytes) {
  // The end is measured once and serves both as write position and as the length to cut back to,
  // so no one else may append meanwhile: writers should hold the exclusive lock.
  const off_t end = lseek(fd, 0, SEEK_END);
  if (end < 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = pwrite(fd, bytes.data() + written, bytes.size() - written,
                               end + static_cast<off_t>(written));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // Taken before ftruncate, which may change errno; a write of 0 bytes sets none, so it is
      // reported as a full disk.
      const int error = put < 0 ? errno : ENOSPC;
      ftruncate(fd, end);
      errno = error;
      return false;
    }
    written += static_cast<std::size_t>(put);
  }
  return true;
}

bool rewrite_file(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put =
        pwrite(fd, bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(put);
  }
  // Cut only after the writing: 4 new bytes over 10 old ones replace the first four, then the
  // other six go.
  return ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
}

bool read_file_part(int fd, off_t offset, std::size_t length, std::string& part) {
  part.resize(length);
  std::size_t got = 0;
  while (got < length) {
    const ssize_t read =
        pread(fd, part.data() + got, length - got, offset + static_cast<off_t>(got));
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) return false;
    if (read == 0) break;
    got += static_cast<std::size_t>(read);
  }
  // Reaching the end early is no error: part shrinks to what was read, and is empty when offset
  // lies at or past the end.
  part.resize(got);
  return true;
}

bool move_to_start(int fd, off_t offset) {
  // Each block is read before it is written, and what is written lies
  // before what is still to be read, so the move may overlap.
  char block[64 * 1024];
  off_t written = 0;
  for (;;) {
    // Written counts the bytes moved and so places both the read and the write. For offset 100000
    // in a file of 250000, full blocks are read at 100000, 165536 and 231072 and written at 0,
    // 65536 and 131072.
    const ssize_t got = pread(fd, block, sizeof block, offset + written);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    for (ssize_t put = 0; put < got;) {
      const ssize_t done = pwrite(fd, block + put, static_cast<std::size_t>(got - put), written);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) {
        if (done == 0) errno = ENOSPC;
        return false;
      }
      put += done;
      written += done;
    }
  }
  // Drops the old bytes behind the moved ones, leaving 150000 in that example; an offset at or
  // past the end moves nothing and empties the file.
  return ftruncate(fd, written) == 0;
}
