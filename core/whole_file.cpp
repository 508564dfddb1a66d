/*
 * Replaces a file through a temporary copy in the same folder, and sweeps up copies that dead
 * processes left. Write and RemoveLeftovers are tied by the name TempOf builds: the process id at
 * its end tells the sweep whether the writer may still be at work. Read stands apart from both and
 * checks the size before taking the bytes.
 */
#include "core/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/log.h"

namespace {
constexpr std::string_view kWriting = ".writing-";
constexpr std::string_view kJournal = "-journal";

// Beside the target, so the rename stays within one folder; within a process the same file gets
// the same name each time.
std::filesystem::path TempOf(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += std::string(kWriting) + std::to_string(::getpid());
  return temp;
}

// Whether pid names a process still running (one of another user's counts: it may be writing).
bool Running(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }
}  // namespace

bool WholeFile::Write(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
  const std::filesystem::path temp = TempOf(file);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  // write may take only part: of 10 bytes with 6 taken, the next turn asks for the 4 from offset
  // 6. Empty bytes skip the loop and leave an empty file.
  for (std::size_t at = 0; ok && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) at += static_cast<std::size_t>(n);
  }
  // The data must be on disk before the rename, or a power cut could leave the new name on missing
  // contents.
  if (ok) ok = ::fsync(fd) == 0;
  if (!ok) error = "cannot write " + file.string() + ": " + std::strerror(errno);
  // After a failed write or sync, a close error does not replace the earlier reason.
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
  if (ec || size > largest) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (in.bad()) return std::nullopt;
  return bytes;
}

void WholeFile::RemoveLeftovers(const std::filesystem::path& folder, const std::string& name) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const auto at = file.rfind(kWriting);
    // With name "a.db" the mark must stand at 4, right after it; with no name, a prefix of one
    // character or more will do.
    if (at == std::string::npos || at == 0 || (!name.empty() && (at != name.size() || file.compare(0, at, name) != 0)))
      continue;
    const char* digits = file.data() + at + kWriting.size();
    const char* last = file.data() + file.size();
    // A store copied under way has SQLite's rollback journal beside it.
    if (file.ends_with(kJournal)) last -= kJournal.size();
    pid_t pid = 0;
    const auto read = std::from_chars(digits, last, pid);
    std::error_code kind;
    // pid must be above 0 before Running sees it, since kill takes 0 and negatives as process
    // groups. The digits must reach last, so "12x" is left alone, and a symlink is not followed.
    if (read.ec != std::errc{} || read.ptr != last || pid <= 0 || Running(pid) ||
        !std::filesystem::is_regular_file(it->symlink_status(kind)))
      continue;
    std::error_code gone;
    if (std::filesystem::remove(it->path(), gone))
      Log::Info("removed ", it->path().string(), ", left half-written by a process that ended (", pid, ")");
    else if (gone)
      Log::Info("could not remove ", it->path().string(), ", left half-written by a process that ended: ", gone.message());
  }
}
