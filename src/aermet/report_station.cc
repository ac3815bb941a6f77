#include "aermet/report_station.h"

#include "aermet/report_markup.h"
#include "aermet/surface_extract.h"
#include "qa/svg.h"
#include "run/calendar.h"

#ifndef KORVADELIN_VERSION
#define KORVADELIN_VERSION "unknown"
#endif

namespace korvadelin::aermet::page {
namespace {

using W = ReportWord;

std::string position_text(const AermetLocation& where) {
  return where.id + ", " + latitude_text(where.latitude) + ' ' + longitude_text(where.longitude) +
         ", " + qa::number(where.elevation) + " m";
}

void write_stations_of_run(qa::HtmlWriter& w, const RunPlan& plan) {
  row(w, W::kSurfaceStation, position_text(plan.surface));
  row(w, W::kUpperAirStation, position_text(plan.upper_air));
  const DistanceBearing d = distance_bearing(plan.surface.latitude, plan.surface.longitude,
                                             plan.upper_air.latitude, plan.upper_air.longitude);
  row(w, W::kDistanceBearing, qa::number(d.kilometres) + " km, " + qa::number(d.degrees, 0) + "°");
  row(w, W::kUtcOffset, std::to_string(-plan.upper_air.time_adjustment) + " h");
  const std::string height = qa::number(plan.anemometer_height);
  row(w, W::kAnemometer,
      report_words(plan.anemometer_height_given ? W::kAnemometerGiven : W::kAnemometerAssumed,
                   {{"height", height}}));
}

// What the .SFC's header alone tells of the stations.
void write_stations_of_header(qa::HtmlWriter& w, const SfcHeader& header) {
  const ReportWords unknown = report_words(W::kUnknownWithoutRun);
  row(w, W::kSurfaceStation, header.surface_id + ", " + header.latitude + ' ' + header.longitude);
  row(w, W::kUpperAirStation, header.upper_air_id);
  row(w, W::kDistanceBearing, unknown);
  row(w, W::kUtcOffset, unknown);
}

void write_period(qa::HtmlWriter& w, const Completeness& c, const RunPlan* plan) {
  if (c.quarters.empty()) return;
  const std::string first =
      std::to_string(c.quarters.front().year) + " Q" + std::to_string(c.quarters.front().quarter);
  const std::string last =
      std::to_string(c.quarters.back().year) + " Q" + std::to_string(c.quarters.back().quarter);
  std::string period = first + " – " + last;
  if (plan != nullptr) {
    period = format_date(plan->surface_first) + " – " + format_date(plan->surface_last);
  }
  row(w, W::kPeriod, period + " (" + std::to_string(c.whole.hours) + " h)");
}

// The route and the control files' options that matter.
void write_route(qa::HtmlWriter& w, const RunPlan& plan, const Route& route) {
  std::string stages;
  for (const Stage& stage : route.stages) {
    stages += (stages.empty() ? "" : ", ") + stage.title + " (" + stage.control_file + ')';
  }
  row(w, W::kRoute, "AERMET " + std::string(release_name(plan.release)) + ": " + stages);
  if (plan.window) {
    const SoundingWindow& s = *plan.window;
    row(w, W::kOptions,
        report_words(W::kSoundingWindow, {{"utc", std::int64_t{s.utc_hour}},
                                          {"local", std::int64_t{s.local_hour}},
                                          {"begin", std::int64_t{s.begin}},
                                          {"end", std::int64_t{s.end}}}));
  } else {
    row(w, W::kOptions, report_words(W::kNoSoundingWindow));
  }
  row(w, W::kOptions,
      report_words(W::kSiteSource,
                   {{"periods", std::string(period_keyword(plan.site.periods))},
                    {"sectors", static_cast<std::int64_t>(plan.site.sectors.size())}}));
  row(w, W::kOptions, report_words(plan.asos ? W::kAsosYes : W::kAsosNo));
}

}  // namespace

void write_station_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "station", W::kStationSection);
  w.raw("<table>");
  const Completeness& c = *in.completeness;
  const RunPlan* plan = in.run.plan;
  if (plan != nullptr) {
    write_stations_of_run(w, *plan);
  } else if (c.header) {
    write_stations_of_header(w, *c.header);
  }
  write_period(w, c, plan);
  if (c.header) row(w, W::kReleaseNamed, "AERMET " + c.header->version);
  if (plan != nullptr && in.run.route != nullptr) write_route(w, *plan, *in.run.route);
  row(w, W::kProgram, "korvadelin-aermet " KORVADELIN_VERSION);
  w.raw("</table></section>\n");
}

void write_site_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "site", W::kSiteSection);
  const RunPlan* plan = in.run.plan;
  if (plan == nullptr || plan->site.sectors.empty()) {
    w.raw("<p>");
    both(w, W::kUnknownWithoutRun);
    w.raw("</p></section>\n");
    return;
  }
  const SiteTable& t = plan->site;
  w.raw("<table data-table=\"site-characteristics\"><thead><tr><th>");
  both(w, W::kSitePeriod);
  w.raw("</th><th>");
  both(w, W::kSiteSector);
  for (W word : {W::kAlbedo, W::kBowen, W::kRoughness}) {
    w.raw("</th><th class=\"number\">");
    both(w, word);
  }
  w.raw("</th></tr></thead><tbody>");
  for (int p = 1; p <= period_count(t.periods); ++p) {
    for (std::size_t s = 0; s < t.sectors.size(); ++s) {
      const SiteCharacteristics& v = t.at(p, static_cast<int>(s) + 1);
      w.element("<tr><td>", std::string(period_keyword(t.periods)) + ' ' + std::to_string(p),
                "</td><td>")
          .text(qa::number(t.sectors[s].start, 0) + "–" + qa::number(t.sectors[s].end, 0))
          .element("</td><td class=\"number\">", qa::number(v.albedo, 2),
                   "</td><td class=\"number\">")
          .text(qa::number(v.bowen, 2))
          .element("</td><td class=\"number\">", qa::number(v.roughness, 3), "</td></tr>");
    }
  }
  w.raw("</tbody></table></section>\n");
}

}  // namespace korvadelin::aermet::page
