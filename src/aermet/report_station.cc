/*
 * Describes where the data set came from and which site characteristics went into it. With a run's
 * plan at hand, the stations, period, route and options are taken from the plan; without one, the
 * section falls back on the .SFC's header and the completeness counts, and says which facts are
 * unknown. The site table has no such fallback, so without a plan it shrinks to one sentence. The
 * completeness facts must be present in either case, as they are read without a null check.
 */
#include "aermet/report_station.h"

#include "aermet/report_markup.h"
#include "aermet/surface_extract.h"
#include "qa/svg.h"
#include "run/calendar.h"

#ifndef KORVADELIN_VERSION
// The same fallback as in report_page.cc. The page prints the version in its header and again in
// the program row, so both files need the same definition.
#define KORVADELIN_VERSION "unknown"
#endif

namespace korvadelin::aermet::page {
namespace {

using W = qa::LineCode;

qa::Bilingual position_words(const AermetLocation& where) {
  return qa::phrase(W::kPagePosition, {{"id", where.id},
                                       {"latitude", latitude_text(where.latitude)},
                                       {"longitude", longitude_text(where.longitude)},
                                       {"elevation", qa::number(where.elevation)}});
}

void write_stations_of_run(qa::HtmlWriter& w, const RunPlan& plan) {
  row(w, W::kPageSurfaceStation, position_words(plan.surface));
  row(w, W::kPageUpperAirStation, position_words(plan.upper_air));
  const DistanceBearing d = distance_bearing(plan.surface.latitude, plan.surface.longitude,
                                             plan.upper_air.latitude, plan.upper_air.longitude);
  row(w, W::kPageDistanceBearing,
      qa::phrase(W::kPageDistanceValue,
                 {{"km", qa::number(d.kilometres)}, {"degrees", qa::number(d.degrees, 0)}}));
  // The sign is turned round: a time adjustment of -8 is shown as 8 hours ahead of UTC. The value
  // is the upper-air station's.
  row(w, W::kPageUtcOffset,
      qa::phrase(W::kPageHoursAhead, {{"hours", std::int64_t{-plan.upper_air.time_adjustment}}}));
  const std::string height = qa::number(plan.anemometer_height);
  // The height is printed either way; only the wording tells the reader whether it was given or
  // assumed.
  row(w, W::kPageAnemometer,
      qa::phrase(plan.anemometer_height_given ? W::kPageAnemometerGiven : W::kPageAnemometerAssumed,
                 {{"height", height}}));
}

// What the .SFC's header alone tells of the stations.
void write_stations_of_header(qa::HtmlWriter& w, const SfcHeader& header) {
  // Distance and offset keep their rows and are marked unknown, so the reader sees that they are
  // lacking.
  const qa::Bilingual unknown = qa::phrase(W::kPageUnknownWithoutRun);
  row(w, W::kPageSurfaceStation,
      header.surface_id + ", " + header.latitude + ' ' + header.longitude);
  row(w, W::kPageUpperAirStation, header.upper_air_id);
  row(w, W::kPageDistanceBearing, unknown);
  row(w, W::kPageUtcOffset, unknown);
}

void write_period(qa::HtmlWriter& w, const Completeness& c, const RunPlan* plan) {
  // With no quarters there is no period to name, and front() and back() below need at least one.
  if (c.quarters.empty()) return;
  if (plan != nullptr) {
    // The dates are the plan's, while the hours are those counted in the data.
    row(w, W::kPagePeriod,
        qa::phrase(W::kPagePeriodDates, {{"first", format_date(plan->surface_first)},
                                         {"last", format_date(plan->surface_last)},
                                         {"hours", c.whole.hours}}));
    return;
  }
  // Without a plan the period is known only to the quarter, as in 2021 Q1 to 2022 Q4. This relies
  // on the quarters being in order of time.
  const QuarterCompleteness& first = c.quarters.front();
  const QuarterCompleteness& last = c.quarters.back();
  row(w, W::kPagePeriod,
      qa::phrase(W::kPagePeriodQuarters, {{"first_year", std::int64_t{first.year}},
                                          {"first_quarter", std::int64_t{first.quarter}},
                                          {"last_year", std::int64_t{last.year}},
                                          {"last_quarter", std::int64_t{last.quarter}},
                                          {"hours", c.whole.hours}}));
}

// The route and the control files' options that matter.
void write_route(qa::HtmlWriter& w, const RunPlan& plan, const Route& route) {
  std::string stages;
  for (const Stage& stage : route.stages) {
    // Gives "title (file), title (file)", with no comma before the first stage. The titles are in
    // English only, since this row takes a plain string with no Chinese beside it.
    stages += (stages.empty() ? "" : ", ") + qa::line_text(stage.title, qa::Language::kEnglish) +
              " (" + stage.control_file + ')';
  }
  row(w, W::kPageRoute, "AERMET " + std::string(release_name(plan.release)) + ": " + stages);
  if (plan.window) {
    const SoundingWindow& s = *plan.window;
    // This row and the two after it share one key, so the table holds three option rows, one for
    // each choice.
    row(w, W::kPageOptions,
        qa::phrase(W::kPageSoundingWindow, {{"utc", std::int64_t{s.utc_hour}},
                                            {"local", std::int64_t{s.local_hour}},
                                            {"begin", std::int64_t{s.begin}},
                                            {"end", std::int64_t{s.end}}}));
  } else {
    row(w, W::kPageOptions, qa::phrase(W::kPageNoSoundingWindow));
  }
  row(w, W::kPageOptions,
      qa::phrase(W::kPageSiteSource,
                 {{"periods", std::string(period_keyword(plan.site.periods))},
                  {"sectors", static_cast<std::int64_t>(plan.site.sectors.size())}}));
  row(w, W::kPageOptions, qa::phrase(plan.asos ? W::kPageAsosYes : W::kPageAsosNo));
}

}  // namespace

void write_station_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "station", W::kPageStationSection);
  w.raw("<table>");
  const Completeness& c = *in.completeness;
  const RunPlan* plan = in.run.plan;
  if (plan != nullptr) {
    // The plan is preferred to the header because it also knows the distance, the offset and the
    // anemometer height. With neither, the station rows are left out.
    write_stations_of_run(w, *plan);
  } else if (c.header) {
    write_stations_of_header(w, *c.header);
  }
  write_period(w, c, plan);
  // This is the release the .SFC itself names. The route row takes its release from the plan, so
  // the reader can compare the two.
  if (c.header) row(w, W::kPageReleaseNamed, "AERMET " + c.header->version);
  if (plan != nullptr && in.run.route != nullptr) write_route(w, *plan, *in.run.route);
  row(w, W::kPageProgram, "korvadelin-aermet " KORVADELIN_VERSION);
  w.raw("</table></section>\n");
}

void write_site_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "site", W::kPageSiteSection);
  const RunPlan* plan = in.run.plan;
  // This branch closes the section itself, because it returns before the table is begun.
  if (plan == nullptr || plan->site.sectors.empty()) {
    w.raw("<p>");
    both(w, W::kPageUnknownWithoutRun);
    w.raw("</p></section>\n");
    return;
  }
  const SiteTable& t = plan->site;
  w.raw("<table data-table=\"site-characteristics\"><thead><tr><th>");
  both(w, W::kPageSitePeriod);
  w.raw("</th><th>");
  both(w, W::kPageSiteSector);
  // Each turn closes the heading cell before it and leaves its own open; the last one is closed
  // after the loop.
  for (W word : {W::kPageAlbedo, W::kPageBowen, W::kPageRoughness}) {
    w.raw("</th><th class=\"number\">");
    both(w, word);
  }
  w.raw("</th></tr></thead><tbody>");
  for (int p = 1; p <= period_count(t.periods); ++p) {
    for (std::size_t s = 0; s < t.sectors.size(); ++s) {
      // Periods and sectors are numbered from 1 in at(), while the sector list is indexed from 0,
      // hence the + 1. Four periods with two sectors give eight rows, and the first one reads
      // at(1, 1).
      const SiteCharacteristics& v = t.at(p, static_cast<int>(s) + 1);
      // Roughness gets a third decimal because small values matter: 0.001 m would read 0.00 with
      // two.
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
