// The HTML report: one self-contained page (inline CSS and SVG, no script, nothing fetched) with
// the verdict, the downstream notes, a wind rose, time series of temperature, pressure and wind
// speed, a completeness calendar, the profiles of the first soundings and the summary table. The
// page lays out the sections; each chart is its own unit (wind_rose_chart, series_chart,
// calendar_chart, profile_chart).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "qa/summary.h"
#include "qa/verdict.h"

namespace korvadelin::qa {

// Hands the page to `sink` part by part (the calendar one year at a time), so that a report of a
// long file is never held whole. `assessment` is the run's judgement of `result`, shown as it is.
using ReportSink = std::function<void(std::string_view)>;
void write_report(const CheckResult& result, const Assessment& assessment, const ReportSink& sink);

// The whole page in one string.
std::string render_report(const CheckResult& result, const Assessment& assessment);

}  // namespace korvadelin::qa
