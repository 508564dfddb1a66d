/*
 * Write builds the new contents in a temp file beside the target and swaps it in by rename, so the
 * target is untouched until the bytes are synced and closed. A failure up to and including the
 * rename deletes the temp file. Read checks the size before loading, and the two share no state.
 */
#include "core/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

bool WholeFile::Write(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
  std::filesystem::path temp = file;
  // The process id keeps two processes writing the same target out of each other's temp file.
  temp += ".writing-" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (std::size_t at = 0; ok && at < bytes.size();) {
    // One call may take only part of the bytes: of 10 with n = 4, the next asks for 6 from offset
    // 4. An interrupted call is simply retried.
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) at += static_cast<std::size_t>(n);
  }
  if (ok) ok = ::fsync(fd) == 0;
  // errno is read before close, which could overwrite it.
  if (!ok) error = "cannot write " + file.string() + ": " + std::strerror(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
  }
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(temp, file, ec);
    if (ec) {
      ok = false;
      error = "cannot put the file at " + file.string() + ": " + ec.message();
    }
  }
  if (!ok) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The new name is durable once the folder is synced.
  const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::optional<std::string> WholeFile::Read(const std::filesystem::path& file, std::uintmax_t largest) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  // A file of exactly largest bytes is still read.
  if (ec || size > largest) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}
