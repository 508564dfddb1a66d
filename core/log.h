// Log — the engine's one log: info and error lines, echoed to stderr, capturable by tests.
//
// Log::Info("Vehicle loaded ", 3);   // pieces are appended: text, integers, floats, bools
// Log::Error("no receiver for ", name);
// Log::Capture capture;              // while alive, lines are also kept in capture.Lines()
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class Log {
 public:
  enum class Level { Info, Error };
  struct Line {
    Level level;
    std::string text;
  };

  // Appends pieces into one line and writes it.
  template <class... A> static void Info(const A&... pieces) { Write(Level::Info, pieces...); }
  template <class... A> static void Error(const A&... pieces) { Write(Level::Error, pieces...); }

  static void SetEcho(bool echo);       // echo lines to stderr (default on)
  static void SetEchoInfo(bool echo);   // echo info lines too (default on); errors always echo with SetEcho
  static std::uint64_t ErrorCount();    // error lines written since start (or the last reset)
  static void ResetErrorCount();

  // Keeps every line written while it lives (nested captures each see all lines).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;   // any line containing fragment
    int Count(std::string_view fragment) const;       // lines containing fragment
    void Clear() { lines_.clear(); }
   private:
    friend class Log;
    std::vector<Line> lines_;
  };

 private:
  template <class... A> static void Write(Level level, const A&... pieces) {
    std::lock_guard lock(Mutex());
    std::string& buffer = Buffer();
    buffer.clear();
    (Append(buffer, pieces), ...);
    Emit(level, buffer);
  }
  static void Append(std::string& out, std::string_view s) { out.append(s); }
  static void Append(std::string& out, const char* s) { out.append(s ? s : "(null)"); }
  static void Append(std::string& out, const std::string& s) { out.append(s); }
  static void Append(std::string& out, char c) { out.push_back(c); }
  static void Append(std::string& out, bool b) { out.append(b ? "True" : "False"); }
  static void Append(std::string& out, int v) { Append(out, static_cast<long long>(v)); }
  static void Append(std::string& out, unsigned v) { Append(out, static_cast<unsigned long long>(v)); }
  static void Append(std::string& out, long v) { Append(out, static_cast<long long>(v)); }
  static void Append(std::string& out, unsigned long v) { Append(out, static_cast<unsigned long long>(v)); }
  static void Append(std::string& out, long long v);
  static void Append(std::string& out, unsigned long long v);
  static void Append(std::string& out, float v) { Append(out, static_cast<double>(v)); }
  static void Append(std::string& out, double v);

  static std::mutex& Mutex();
  static std::string& Buffer();
  static void Emit(Level level, const std::string& text);
};
