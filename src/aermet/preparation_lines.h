// The console lines of the preparation: the period, what of each input reaches AERMET, the
// anemometer height and the morning sounding's window, each in English and Traditional Chinese.
#pragma once

#include <string>

#include "aermet/chosen_period.h"
#include "aermet/control_files.h"
#include "aermet/station_files.h"
#include "qa/reason.h"

namespace korvadelin::aermet {

// The words of a chosen period for the messages on it, " from 2015-04-01 to 2015-06-30" in
// English, nothing without one.
qa::Bilingual period_words(const ChosenPeriod& period);

void say_period(const ChosenPeriod& period, const RunPlan& plan);

// What of the upper-air input reaches AERMET: the soundings and levels written, the levels left
// out and why, the soundings that end early and those too short for a mixing height.
void say_upper_air(const UpperAirSummary& u, const std::string& file);

// What of the surface input reaches AERMET: the hours written, those written as missing, the
// winds filled (none with `no_fill`), and the hours written otherwise than the converter's file.
void say_surface(const SurfaceSummary& hours, const std::string& file, bool no_fill);

void say_anemometer_height(const RunPlan& plan);

void say_window(const RunPlan& plan);

}  // namespace korvadelin::aermet
