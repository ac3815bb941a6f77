// A sounding's profile in the report: temperature and dew point of each written level against its
// height, as an SVG figure captioned with the sounding's date, level count and line.
#pragma once

#include "qa/html_writer.h"
#include "qa/upperair_check.h"

namespace korvadelin::qa {

void write_sounding_profile(HtmlWriter& w, const SoundingProfile& profile);

}  // namespace korvadelin::qa
