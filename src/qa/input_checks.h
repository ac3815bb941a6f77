// The checks of korvadelin-qa made while another program reads the two inputs through the
// converter's reader, so that korvadelin-aermet judges its inputs in the same pass that converts
// them. The upper-air input is read first, then the surface input, as the converter reads them.
#pragma once

#include <optional>
#include <string>

#include "aermet/aermet_release.h"
#include "qa/input_observer.h"
#include "qa/surface_check.h"
#include "qa/upperair_check.h"
#include "qa/verdict.h"

namespace korvadelin::qa {

class InputChecks {
 public:
  // `elevation`: the station elevation in metres, for the station pressure check.
  // `utc_offset`: the surface hours' declared offset from UTC, for the clock the hours seem in.
  InputChecks(std::string surface_path, std::string upper_air_path, aermet::AermetRelease release,
              std::optional<float> elevation, std::optional<int> utc_offset = std::nullopt);

  // The observers to give the reader of each input.
  ReadObserver& upper_air_observer() { return upper_air_observer_; }
  ReadObserver& surface_observer() { return surface_observer_; }

  // Each record once the reader with the matching observer has read it, with what the phase
  // reading it made of it: the assembler's outcome, or the hour's two lines.
  void add(const UpperAirRecord& record, SoundingAssembler::Outcome outcome,
           const SoundingAssembler& assembler);
  void add(const SurfaceRecord& record, const SurfaceLine1& line1, const SurfaceLine2& line2);

  // The verdict, once both inputs have been read to their end.
  Assessment assess();

  // Each input's size and SHA-256 from the bytes the reader read, once it has read the input to
  // its end; each is asked for once, as the digest is closed on the way.
  InputProvenance surface_provenance() { return surface_observer_.provenance(); }
  InputProvenance upper_air_provenance() { return upper_air_observer_.provenance(); }

 private:
  std::string surface_path_;
  std::string upper_air_path_;
  aermet::AermetRelease release_;
  std::optional<int> utc_offset_;
  UpperAirCheck upper_air_;
  SurfaceCheck surface_;
  InputObserver upper_air_observer_;
  InputObserver surface_observer_;
};

}  // namespace korvadelin::qa
