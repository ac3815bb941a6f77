/*
 * Joins two sources for each input: the observers gather texts, shape and digest while the reader
 * runs, and the checks take the parsed records through add(). assess() closes both sides and
 * passes the collected statistics to the verdict. An add() must follow the reading of its own
 * record, before the reader starts on the next.
 */
#include "qa/input_checks.h"

#include <utility>

#include "qa/summary.h"
#include "records/layout.h"

namespace korvadelin::qa {

InputChecks::InputChecks(std::string surface_path, std::string upper_air_path,
                         aermet::AermetRelease release, std::optional<float> elevation,
                         std::optional<int> utc_offset)
    : surface_path_(std::move(surface_path)),
      upper_air_path_(std::move(upper_air_path)),
      release_(release),
      utc_offset_(utc_offset),
      upper_air_(upper_air_path_, nullptr),
      surface_(surface_path_, nullptr, elevation),
      upper_air_observer_(system_layouts().upper_air_record),
      surface_observer_(system_layouts().surface_record) {}

// The collector of each observer holds one record's texts; it is emptied after each record, so
// that it is empty again when the reader starts on the next.
void InputChecks::add(const UpperAirRecord& record, SoundingAssembler::Outcome outcome,
                      const SoundingAssembler& assembler) {
  // The texts are read before start_record() clears them; the other order would hand the check an
  // empty record.
  upper_air_.add(record, upper_air_observer_.texts().record(), outcome, assembler);
  upper_air_observer_.texts().start_record();
}

void InputChecks::add(const SurfaceRecord& record, const SurfaceLine1& line1,
                      const SurfaceLine2& line2) {
  surface_.add(record, surface_observer_.texts().record(), line1, line2);
  surface_observer_.texts().start_record();
}

Assessment InputChecks::assess() {
  // Finishes the upper-air check before its statistics are taken below.
  upper_air_.finish();
  const CheckResult result{.surface_file = surface_path_,
                           .upper_air_file = upper_air_path_,
                           .surface = surface_.stats(),
                           .upper_air = upper_air_.stats(),
                           .release = release_,
                           .surface_shape = &surface_observer_.finish_shape(),
                           .upper_air_shape = &upper_air_observer_.finish_shape(),
                           .utc_offset = utc_offset_};
  return qa::assess(result);
}

}  // namespace korvadelin::qa
