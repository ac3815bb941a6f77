#include "qa/qa_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "qa/audit_log.h"
#include "qa/html_report.h"
#include "qa/record_text.h"
#include "qa/summary.h"
#include "qa/surface_check.h"
#include "qa/upperair_check.h"
#include "records/layout.h"
#include "records/record_reader.h"
#include "run/console.h"
#include "run/failure.h"
#include "run/files.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

#ifndef KORVADELIN_VERSION
#define KORVADELIN_VERSION "unknown"
#endif

namespace korvadelin::qa {
namespace {

constexpr int kStdout = 1;
constexpr int kStderr = 2;
constexpr mode_t kCreateMode = 0666;

// A file the program writes, other than the inputs.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Returns the error number, or 0.
  int open(const std::string& path) {
    do {
      fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kCreateMode);
    } while (fd_ < 0 && errno == EINTR);
    return fd_ < 0 ? errno : 0;
  }
  int fd() const { return fd_; }
  int close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) != 0 && errno != EINTR ? errno : 0;
  }

 private:
  int fd_ = -1;
};

// A failure of the program's own outputs.
struct QaError {
  std::string text;
};

void report_failure(const RunFailure& failure) {
  write_unchecked(kStderr, failure.location_line() + "\n" + failure.error_line() + "\n");
}

// Reads every record of one input once, through the converter's reader, whose observer keeps
// each record's line and field texts, and hands each to its check. A pipe reads as well as a file.
template <class Record, class Check>
void check_records(UnitFile& input, const Layout& layout, std::int64_t record_bound, Check& check) {
  RecordTextCollector texts;
  RecordReader reader(input, ReadPath::kFastWhenClean, &texts);
  Record record;
  const auto items = input_items(record);
  std::int64_t n = 0;
  for (; n < record_bound; ++n) {
    texts.start_record();
    if (!read_record(reader, layout, items)) break;
    check.add(record, texts.record());
  }
  check.stats().input_continues = n == record_bound && reader.bytes_left();
}

int status_of(Verdict verdict) { return verdict == Verdict::kFail ? kExitFail : kExitPassOrWarn; }

[[noreturn]] void fail_writing(const std::string& path, int error) {
  throw QaError{"cannot write '" + path + "': " + std::strerror(error)};
}

// Refuses an output path that names one of the inputs or the audit log, before anything is cut.
void refuse_output_path(const std::string& path, std::span<const FileIdentity> taken) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return;
  for (const FileIdentity& other : taken) {
    if (other.device == st.st_dev && other.inode == st.st_ino) {
      throw QaError{"'" + path + "' is one of the input files or the audit log"};
    }
  }
}

FileIdentity identity_of(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return {};
  return {st.st_dev, st.st_ino};
}

void write_report_file(const std::string& path, const CheckResult& result) {
  OutputFile report;
  int error = report.open(path);
  if (error == 0) {
    write_report(result, [&](std::string_view part) {
      if (error == 0) error = write_all(report.fd(), part);
    });
  }
  if (error == 0) error = report.close();
  if (error != 0) fail_writing(path, error);
}

int run_checks(const QaOptions& options) {
  const std::string surface_path = path_from_argument(options.surface_path);
  const std::string upper_air_path = path_from_argument(options.upper_air_path);
  UnitFile surface_input(kSurfaceInputUnit, surface_path, true, {});
  const FileIdentity first[] = {surface_input.identity()};
  UnitFile upper_air_input(kUpperAirInputUnit, upper_air_path, true, first);
  std::vector<FileIdentity> taken = {surface_input.identity(), upper_air_input.identity()};

  OutputFile audit_file;
  std::optional<AuditLog> audit;
  if (!options.audit_path.empty()) {
    refuse_output_path(options.audit_path, taken);
    if (const int error = audit_file.open(options.audit_path); error != 0) {
      fail_writing(options.audit_path, error);
    }
    audit.emplace(audit_file.fd());
    taken.push_back(identity_of(audit_file.fd()));
  }
  if (!options.report_path.empty()) refuse_output_path(options.report_path, taken);
  AuditLog* audit_log = audit ? &*audit : nullptr;

  // The upper-air file first, as the converter reads it: the first bad field is the same.
  UpperAirCheck upper_air(upper_air_path, audit_log);
  check_records<UpperAirRecord>(upper_air_input, system_layouts().upper_air_record,
                                kUpperAirRecordBound, upper_air);
  upper_air.finish();
  SurfaceCheck surface(surface_path, audit_log);
  check_records<SurfaceRecord>(surface_input, system_layouts().surface_record, kSurfaceRecordBound,
                               surface);

  if (audit) {
    int error = audit->flush();
    if (error == 0) error = audit_file.close();
    if (error != 0) fail_writing(options.audit_path, error);
  }
  const CheckResult result{surface_path, upper_air_path, surface.stats(), upper_air.stats()};
  write_unchecked(kStdout, summary_text(result));
  if (!options.report_path.empty()) write_report_file(options.report_path, result);
  return status_of(assess(result).verdict);
}

}  // namespace

std::optional<QaOptions> parse_qa_options(const std::vector<std::string_view>& arguments,
                                          std::string& error) {
  QaOptions options;
  std::vector<std::string_view> positional;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    std::string* target = nullptr;
    std::string_view name = argument.substr(0, argument.find('='));
    if (name == "--report") target = &options.report_path;
    if (name == "--audit") target = &options.audit_path;
    if (target != nullptr) {
      if (name.size() < argument.size()) {
        *target = argument.substr(name.size() + 1);
      } else if (k + 1 < arguments.size()) {
        *target = arguments[++k];
      }
      if (target->empty()) {
        error = "option " + std::string(name) + " needs a file name";
        return std::nullopt;
      }
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument.size() > 1 && argument.starts_with("--")) {
      error = "unknown option " + std::string(argument);
      return std::nullopt;
    } else {
      positional.push_back(argument);
    }
  }
  if (options.help || options.version) return options;
  if (positional.size() != 2) {
    error = "expected two input files, got " + std::to_string(positional.size());
    return std::nullopt;
  }
  options.surface_path = positional[0];
  options.upper_air_path = positional[1];
  return options;
}

int run_qa(int argc, const char* const* argv) {
  // A summary reader that has gone away (a closed pipe) must not end the run.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  std::string error;
  const std::optional<QaOptions> options = parse_qa_options(arguments, error);
  if (!options) {
    write_unchecked(kStderr, "korvadelin-qa: " + error + "\n" + std::string(kQaUsage));
    return kExitError;
  }
  if (options->help) {
    write_unchecked(kStdout, kQaUsage);
    return kExitPassOrWarn;
  }
  if (options->version) {
    write_unchecked(kStdout, "korvadelin-qa " KORVADELIN_VERSION "\n");
    return kExitPassOrWarn;
  }
  try {
    return run_checks(*options);
  } catch (const RunFailure& failure) {
    report_failure(failure);
  } catch (const QaError& failure) {
    write_unchecked(kStderr, "korvadelin-qa: " + failure.text + "\n");
  } catch (const std::bad_alloc&) {
    report_memory_exhaustion(kStderr);
  }
  return kExitError;
}

}  // namespace korvadelin::qa
