// Base (used by records/ and the phases; includes no phase): the run-time failure.
// Run-time failure: the one way any unit ends the run when an input or output operation cannot
// be completed. Deep code throws a RunFailure; the run sequence catches it, writes the
// diagnostics, completes the files and picks the exit status.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace korvadelin {

// The statement location shown in the location line: the source file's base name and a line.
struct SourcePlace {
  const char* file;
  int line;
};

constexpr const char* base_name(const char* path) {
  const char* base = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '/') base = p + 1;
  }
  return base;
}

#define KORVADELIN_HERE (::korvadelin::SourcePlace{::korvadelin::base_name(__FILE__), __LINE__})

// Which of the three location-line forms a failure takes.
enum class UnitState {
  kNone,     // no unit concerned: an argument field
  kNotOpen,  // the unit's open did not succeed
  kOpen,     // the unit is open; its name is shown
};

class RunFailure : public std::exception {
 public:
  RunFailure(SourcePlace where, std::string text) : where_(where), text_(std::move(text)) {}

  // Names the unit concerned, unless a unit was named already.
  void attach_unit(int unit, UnitState state, std::string_view path);

  const char* what() const noexcept override { return text_.c_str(); }
  const std::string& text() const { return text_; }
  SourcePlace where() const { return where_; }
  int unit() const { return unit_; }
  UnitState unit_state() const { return unit_state_; }
  const std::string& path() const { return path_; }

  // "At line %d of file %s ..." without its line feed.
  std::string location_line() const;
  // The fixed label, ": " and the error text, without its line feed.
  std::string error_line() const;

 private:
  SourcePlace where_;
  std::string text_;
  int unit_ = 0;
  UnitState unit_state_ = UnitState::kNone;
  std::string path_;
};

[[noreturn]] void fail(SourcePlace where, std::string text);

// The operating system's standard text for an error number.
std::string system_error_text(int error_number);

}  // namespace korvadelin
