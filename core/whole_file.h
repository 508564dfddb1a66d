// WholeFile — a file read or written as one piece: a reader never sees half of one.
//
//   std::string error;
//   if (!WholeFile::Write(dir / "report.json", text, error)) Log::Error(error);
//   if (auto bytes = WholeFile::Read(path, 1 << 20)) Use(*bytes);
//
// Blocking: tools call these directly; the game calls them from jobs on its file worker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class WholeFile {
 public:
  // Writes bytes next to file, syncs them, renames them over it and syncs the folder, so that the
  // old file or the whole new one is there after a crash or a power cut. The folder must exist.
  // False (the file as it was) with the reason in error.
  static bool Write(const std::filesystem::path& file, const std::string& bytes, std::string& error);
  // Removes from folder what writers killed before their rename left there ("<file>.writing-<pid>",
  // and the "-journal" of a store copied so, of a process that no longer runs; of the file named
  // name only, when given), with a line for each. Another process's file under way is left alone.
  static void RemoveLeftovers(const std::filesystem::path& folder, const std::string& name = {});
  // The file's bytes; none when it is missing, unreadable or larger than largest.
  static std::optional<std::string> Read(const std::filesystem::path& file, std::uintmax_t largest);
};
