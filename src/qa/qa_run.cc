#include "qa/qa_run.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "qa/audit_log.h"
#include "qa/html_report.h"
#include "qa/input_observer.h"
#include "qa/record_text.h"
#include "qa/summary.h"
#include "qa/surface_check.h"
#include "qa/upperair_check.h"
#include "qa/verdict.h"
#include "records/layout.h"
#include "records/record_reader.h"
#include "run/console.h"
#include "run/failure.h"
#include "run/files.h"
#include "run/output_file.h"
#include "surface/surface_phase.h"
#include "upperair/upperair_phase.h"

#ifndef KORVADELIN_VERSION
// Has to be a string literal, since the uses below join it to the program's name at compile time.
#define KORVADELIN_VERSION "unknown"
#endif

namespace korvadelin::qa {
namespace {

// A failure of the program's own outputs.
struct QaError {
  std::string text;
};

void report_failure(const RunFailure& failure) {
  write_unchecked(kStderr, failure.location_line() + "\n" + failure.error_line() + "\n");
}

// A run-time failure of an input that has been reported already, with what its shape tells.
struct ReportedFailure {};

// Stops the check of one input at a field that stops the converter: its two lines, followed by
// what the shape of the lines read so far suggests.
[[noreturn]] void report_read_failure(const RunFailure& failure, InputObserver& observer,
                                      bool surface) {
  report_failure(failure);
  std::string hint;
  for (const Reason& reason : shape_reasons(surface, observer.finish_shape())) {
    if (reason.severity() == Severity::kFail) {
      hint += "korvadelin-qa: " + reason_text(reason, Language::kEnglish) + '\n';
    }
  }
  write_unchecked(kStderr, hint);
  throw ReportedFailure{};
}

// Each input is read once, by the phase that converts it, through the converter's reader: its
// observer keeps each record's line and field texts, the file's shape and its digest, and the
// check takes each record with what the phase's rules made of it. A pipe reads as well as a file.
void check_upper_air(UnitFile& input, InputObserver& observer, UpperAirCheck& check) {
  InputEnd end;
  try {
    for_each_upper_air_record(
        input,
        [&](const UpperAirRecord& record, SoundingAssembler::Outcome outcome,
            const SoundingAssembler& assembler) {
          check.add(record, observer.texts().record(), outcome, assembler);
          observer.texts().start_record();
        },
        &observer, ReadPath::kFastWhenClean, &end);
  } catch (const RunFailure& failure) {
    report_read_failure(failure, observer, false);
  }
  check.stats().input_continues = end.continues;
}

void check_surface(UnitFile& input, InputObserver& observer, SurfaceCheck& check) {
  InputEnd end;
  SurfaceRecord record;
  const auto take_hour = [&](const SurfaceLine1& line1, const SurfaceLine2& line2) {
    check.add(record, observer.texts().record(), line1, line2);
    observer.texts().start_record();
  };
  try {
    for_each_surface_hour(input, record, line_input_items(record), take_hour, &observer,
                          ReadPath::kFastWhenClean, &end);
  } catch (const RunFailure& failure) {
    report_read_failure(failure, observer, true);
  }
  check.stats().input_continues = end.continues;
}

// The audit log's last rows say where its facts come from: the program, the time, the station as
// typed, and each input's size and digest (known only once the input has been read).
void add_provenance_rows(AuditLog& audit, const Provenance& provenance,
                         const std::string& surface_path, const std::string& upper_air_path,
                         const std::optional<StationCheck>& station) {
  const auto row = [&](std::string_view file, std::string_view item, std::string_view raw) {
    audit.add({.file = file,
               .line = 0,
               .when = {},
               .item = item,
               .raw = raw,
               .read = {},
               .written = {},
               .reason = kReasonProvenance,
               .dated = false});
  };
  row("", "program", provenance.program);
  row("", "checked at", provenance.checked_at);
  if (station) {
    for (const StationValue& value : station->values) row("", "station " + value.name, value.typed);
  }
  // Pointers avoid copying the paths and provenance; the first element spells out std::pair so
  // that the bare second one takes the same type.
  for (const auto& [path, input] :
       {std::pair{&surface_path, &provenance.surface}, {&upper_air_path, &provenance.upper_air}}) {
    row(*path, "bytes", std::to_string(input->bytes));
    row(*path, "sha256", input->sha256);
  }
}

// WARN shares status 0 with PASS, so the status alone does not tell them apart.
int status_of(Verdict verdict) { return verdict == Verdict::kFail ? kExitFail : kExitPassOrWarn; }

[[noreturn]] void fail_writing(const std::string& path, int error) {
  throw QaError{"cannot write '" + path + "': " + std::strerror(error)};
}

// Refuses an output path that names one of the inputs or the audit log, before anything is cut.
void refuse_output_path(const std::string& path, std::span<const FileIdentity> taken) {
  if (is_one_of(path, taken)) {
    throw QaError{"'" + path + "' is one of the input files or the audit log"};
  }
}

// Creates an output before the inputs are read, as the converter opens its outputs, so that a path
// that cannot be written stops the run before any check and before any verdict.
void create_output(OutputFile& file, const std::string& path) {
  if (const int error = file.create(path); error != 0) fail_writing(path, error);
}

void write_report_file(OutputFile& report, const std::string& path, const CheckResult& result,
                       const Assessment& assessment) {
  write_report(result, assessment, [&](std::string_view part) { report.write(part); });
  if (const int error = report.close(); error != 0) fail_writing(path, error);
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
    create_output(audit_file, options.audit_path);
    audit.emplace(audit_file);
    taken.push_back(audit_file.identity());
  }
  OutputFile report_file;
  if (!options.report_path.empty()) {
    refuse_output_path(options.report_path, taken);
    create_output(report_file, options.report_path);
  }
  AuditLog* audit_log = audit ? &*audit : nullptr;

  // The upper-air file first, as the converter reads it: the first bad field is the same.
  UpperAirCheck upper_air(upper_air_path, audit_log, options.audit_outside);
  InputObserver upper_air_observer(system_layouts().upper_air_record);
  check_upper_air(upper_air_input, upper_air_observer, upper_air);
  upper_air.finish();
  std::optional<StationCheck> station;
  std::optional<float> elevation;
  if (options.station) {
    const auto& [lat, lon, ele] = *options.station;
    station = check_station(lat, lon, ele);
    elevation = station->values[2].used;
  }
  SurfaceCheck surface(surface_path, audit_log, elevation);
  InputObserver surface_observer(system_layouts().surface_record);
  check_surface(surface_input, surface_observer, surface);
  const ShapeStats& surface_shape = surface_observer.finish_shape();
  const ShapeStats& upper_air_shape = upper_air_observer.finish_shape();
  const Provenance provenance{"korvadelin-qa " KORVADELIN_VERSION, utc_timestamp(),
                              surface_observer.provenance(), upper_air_observer.provenance()};

  if (audit) {
    add_provenance_rows(*audit, provenance, surface_path, upper_air_path, station);
    if (const int error = audit_file.close(); error != 0) fail_writing(options.audit_path, error);
  }
  CheckResult result{surface_path, upper_air_path, surface.stats(), upper_air.stats()};
  result.release = options.release;
  result.station = station ? &*station : nullptr;
  result.surface_shape = &surface_shape;
  result.upper_air_shape = &upper_air_shape;
  result.provenance = &provenance;
  // Judged once; the summary, the report and the exit status all show this judgement.
  const Assessment assessment = assess(result);
  // The summary last: its verdict line stands only once every file it vouches for is written.
  if (!options.report_path.empty()) {
    write_report_file(report_file, options.report_path, result, assessment);
  }
  if (const int error = write_all(kStdout, summary_text(result, assessment)); error != 0) {
    throw QaError{std::string("cannot write the summary: ") + std::strerror(error)};
  }
  return status_of(assessment.verdict);
}

}  // namespace

int run_qa(int argc, const char* const* argv) {
  const ParsedQaCommandLine parsed = parse_qa_command_line(argc, argv);
  if (!parsed.err.empty()) write_unchecked(kStderr, parsed.err);
  if (!parsed.out.empty()) write_unchecked(kStdout, parsed.out);
  if (!parsed.options) return parsed.status;
  try {
    return run_checks(*parsed.options);
  } catch (const RunFailure& failure) {
    report_failure(failure);
  } catch (const ReportedFailure&) {
  } catch (const QaError& failure) {
    write_unchecked(kStderr, "korvadelin-qa: " + failure.text + "\n");
  }
  return kExitError;
}

}  // namespace korvadelin::qa
