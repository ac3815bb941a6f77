#include "aermet/report_page.h"

#include <array>
#include <cstdio>

#include "aermet/console_lines.h"
#include "aermet/output_files.h"
#include "aermet/report_cells.h"
#include "aermet/report_charts.h"
#include "aermet/report_climate.h"
#include "aermet/surface_extract.h"
#include "qa/html_writer.h"
#include "qa/report_style.h"
#include "qa/svg.h"
#include "qa/thresholds.h"
#include "run/calendar.h"

#ifndef KORVADELIN_VERSION
#define KORVADELIN_VERSION "unknown"
#endif

namespace korvadelin::aermet {
namespace {

using qa::HtmlWriter;
using W = qa::LineCode;

// What the page adds to korvadelin-qa's style sheet: the side-by-side columns and A4 printing.
constexpr std::string_view kPageStyle = R"(
.pair { display: grid; grid-template-columns: 1fr 1fr; gap: 4px 16px; }
.roses { display: flex; flex-wrap: wrap; gap: 8px; }
.roses figure { width: 270px; }
td.number, th.number { text-align: right; font-variant-numeric: tabular-nums; }
tr.under td { color: #b3261e; font-weight: bold; }
code.digest { font-size: 0.8em; word-break: break-all; }
@page { size: A4; margin: 14mm; }
@media print {
  section { break-before: page; break-inside: auto; }
  section:first-of-type { break-before: auto; }
  figure, .chart, table, tr { break-inside: avoid; }
  svg { max-height: 230mm; }
}
)";

void row(HtmlWriter& w, W key, const std::string& value) {
  w.raw("<tr><th>");
  both(w, key);
  w.element("</th><td>", value, "</td></tr>");
}
void row(HtmlWriter& w, W key, const qa::Bilingual& value) {
  w.raw("<tr><th>");
  both(w, key);
  w.raw("</th><td>");
  both(w, value);
  w.raw("</td></tr>");
}

std::string position_text(const AermetLocation& where) {
  return where.id + ", " + latitude_text(where.latitude) + ' ' + longitude_text(where.longitude) +
         ", " + qa::number(where.elevation) + " m";
}

void write_station(HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "station", W::kPageStationSection);
  w.raw("<table>");
  const Completeness& c = *in.completeness;
  const RunPlan* plan = in.run.plan;
  const qa::Bilingual unknown = qa::phrase(W::kPageUnknownWithoutRun);
  if (plan != nullptr) {
    row(w, W::kPageSurfaceStation, position_text(plan->surface));
    row(w, W::kPageUpperAirStation, position_text(plan->upper_air));
    const DistanceBearing d = distance_bearing(plan->surface.latitude, plan->surface.longitude,
                                               plan->upper_air.latitude, plan->upper_air.longitude);
    row(w, W::kPageDistanceBearing,
        qa::number(d.kilometres) + " km, " + qa::number(d.degrees, 0) + "°");
    row(w, W::kPageUtcOffset, std::to_string(-plan->upper_air.time_adjustment) + " h");
    const std::string height = qa::number(plan->anemometer_height);
    row(w, W::kPageAnemometer,
        qa::phrase(
            plan->anemometer_height_given ? W::kPageAnemometerGiven : W::kPageAnemometerAssumed,
            {{"height", height}}));
  } else if (c.header) {
    row(w, W::kPageSurfaceStation,
        c.header->surface_id + ", " + c.header->latitude + ' ' + c.header->longitude);
    row(w, W::kPageUpperAirStation, c.header->upper_air_id);
    row(w, W::kPageDistanceBearing, unknown);
    row(w, W::kPageUtcOffset, unknown);
  }
  if (!c.quarters.empty()) {
    const std::string first =
        std::to_string(c.quarters.front().year) + " Q" + std::to_string(c.quarters.front().quarter);
    const std::string last =
        std::to_string(c.quarters.back().year) + " Q" + std::to_string(c.quarters.back().quarter);
    std::string period = first + " – " + last;
    if (plan != nullptr) {
      period = format_date(plan->surface_first) + " – " + format_date(plan->surface_last);
    }
    row(w, W::kPagePeriod, period + " (" + std::to_string(c.whole.hours) + " h)");
  }
  if (c.header) row(w, W::kPageReleaseNamed, "AERMET " + c.header->version);
  if (plan != nullptr && in.run.route != nullptr) {
    std::string stages;
    for (const Stage& stage : in.run.route->stages) {
      stages += (stages.empty() ? "" : ", ") + qa::line_text(stage.title, qa::Language::kEnglish) +
                " (" + stage.control_file + ')';
    }
    row(w, W::kPageRoute, "AERMET " + std::string(release_name(plan->release)) + ": " + stages);
    if (plan->window) {
      const SoundingWindow& s = *plan->window;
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
                   {{"periods", std::string(period_keyword(plan->site.periods))},
                    {"sectors", static_cast<std::int64_t>(plan->site.sectors.size())}}));
    row(w, W::kPageOptions, qa::phrase(plan->asos ? W::kPageAsosYes : W::kPageAsosNo));
  }
  row(w, W::kPageProgram, "korvadelin-aermet " KORVADELIN_VERSION);
  w.raw("</table></section>\n");
}

void write_site(HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "site", W::kPageSiteSection);
  const RunPlan* plan = in.run.plan;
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
  for (W word : {W::kPageAlbedo, W::kPageBowen, W::kPageRoughness}) {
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

void write_screening(HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "screening", W::kPageScreeningSection);
  w.raw("<p>");
  if (const qa::Assessment* a = in.run.screening; a != nullptr) {
    both(w, W::kPageScreeningVerdict, {{"verdict", std::string(qa::verdict_name(a->verdict))}});
    w.raw("</p><ul class=\"reasons\">");
    for (const qa::Reason& reason : a->reasons) {
      w.element("<li><span class=\"code\">", qa::severity_name(reason.severity()), " ")
          .text(reason.code())
          .raw("</span> ");
      both(w, {qa::reason_text(reason, qa::Language::kEnglish),
               qa::reason_text(reason, qa::Language::kChinese)});
      w.raw("</li>");
    }
    w.raw("</ul><p>");
  } else {
    both(w, W::kPageScreeningNone);
    w.raw("</p><p>");
  }
  const SubstitutionCount& s = *in.substitutions;
  both(w, W::kPageReplaced,
       {{"hours", s.hours}, {"aermet", s.aermet_values}, {"own", s.own_values}});
  w.element("<br>substitutions.csv", "", "</p></section>\n");
}

void quarter_row(HtmlWriter& w, const QuarterCompleteness& q, bool whole) {
  const bool under = !meets_quarter_bound(q) || !meets_observed_bound(q);
  w.raw(under && !whole ? "<tr class=\"under\"><td>" : "<tr><td>");
  if (whole) {
    both(w, W::kPageWholePeriod);
  } else {
    w.text(std::to_string(q.year) + " Q" + std::to_string(q.quarter));
  }
  for (const std::string& cell :
       {std::to_string(q.hours), std::to_string(q.calm), std::to_string(q.missing),
        complete_percent(q), observed_complete_percent(q), std::to_string(q.substituted)}) {
    w.element("</td><td class=\"number\">", cell, "");
  }
  w.raw("</td></tr>");
}

void write_quarters(HtmlWriter& w, const Completeness& c) {
  w.raw("<p>");
  both(w, W::kPageQuarterBound, {{"bound", std::int64_t{kCompletenessPercent}}});
  w.raw("</p><table data-table=\"quarters\"><thead><tr><th>");
  both(w, W::kPageQuarter);
  for (W word : {W::kPageHours, W::kPageCalm, W::kPageMissing, W::kPageComplete, W::kPageObserved,
                 W::kPageSubstituted}) {
    w.raw("</th><th class=\"number\">");
    both(w, word);
  }
  w.raw("</th></tr></thead><tbody>");
  for (const QuarterCompleteness& q : c.quarters) quarter_row(w, q, false);
  quarter_row(w, c.whole, true);
  w.raw("</tbody></table>");
}

void write_month_grid(HtmlWriter& w, const Completeness& c) {
  if (c.months.empty()) return;
  HeatGrid grid;
  for (int m = 1; m <= 12; ++m) grid.columns.push_back(std::to_string(m));
  const int first_year = c.months.front().year;
  const int last_year = c.months.back().year;
  for (int y = first_year; y <= last_year; ++y) grid.rows.push_back(std::to_string(y));
  grid.values.assign(grid.rows.size() * 12, std::nullopt);
  for (const MonthCompleteness& m : c.months) {
    if (m.hours <= 0) continue;
    const auto at = static_cast<std::size_t>((m.year - first_year) * 12 + m.month - 1);
    grid.values[at] =
        100.0 * static_cast<double>(m.hours - m.missing) / static_cast<double>(m.hours);
  }
  grid.low = 50.0;
  grid.high = 100.0;
  grid.decimals = 0;
  const qa::Bilingual name = qa::phrase(W::kPageMonthHeatmap);
  write_heat_grid(w, {"completeness-month", name.english, name.chinese, ""}, grid);
  w.raw("<p class=\"legend\">");
  both(w, W::kPageMonthLegend);
  w.raw("</p>");
}

void write_causes(HtmlWriter& w, const Completeness& c) {
  w.raw("<h3>");
  both(w, W::kPageMissingCausesTitle);
  w.raw("</h3><table data-table=\"missing-causes\"><thead><tr><th>");
  both(w, W::kPageCause);
  w.raw("</th><th class=\"number\">");
  both(w, W::kPageHours);
  w.raw("</th></tr></thead><tbody>");
  constexpr std::array<W, kMissingCauses> kCauses{W::kPageCauseAbsent,
                                                  W::kPageCauseWind,
                                                  W::kPageCauseTemperature,
                                                  W::kPageCauseCloudCover,
                                                  W::kPageCauseNoMorningSounding,
                                                  W::kPageCauseOther};
  std::int64_t total = 0;
  for (std::size_t n = 0; n < kMissingCauses; ++n) {
    w.raw("<tr><td>");
    both(w, kCauses[n]);
    w.element("</td><td class=\"number\">", std::to_string(c.missing_by_cause[n]), "</td></tr>");
    total += c.missing_by_cause[n];
  }
  w.raw("<tr><th>");
  both(w, W::kPageCausesTotal);
  w.element("</th><th class=\"number\">", std::to_string(total), "</th></tr></tbody></table>");
  w.raw("<p>");
  both(w, W::kPageDaysWithoutHeight, {{"days", c.days_without_height}});
  w.raw("</p>");
}

void write_completeness(HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "completeness", W::kPageCompletenessSection);
  write_quarters(w, *in.completeness);
  write_causes(w, *in.completeness);
  write_month_grid(w, *in.completeness);
  w.raw("</section>\n");
}

W role_word(FileRole role) {
  constexpr std::array<W, 5> kRoles{W::kPageRoleSurfaceInput, W::kPageRoleUpperAirInput,
                                    W::kPageRoleAermetData, W::kPageRoleControl,
                                    W::kPageRoleOutput};
  return kRoles[static_cast<std::size_t>(role)];
}

void write_files(HtmlWriter& w, const ReportInputs& in) {
  w.raw("<table data-table=\"files\"><thead><tr><th>");
  both(w, W::kPageFileName);
  w.raw("</th><th>");
  both(w, W::kPageFileRole);
  w.raw("</th><th class=\"number\">");
  both(w, W::kPageFileBytes);
  w.raw("</th><th class=\"number\">");
  both(w, W::kPageFileHours);
  w.raw("</th><th>SHA-256</th></tr></thead><tbody>");
  for (const VerifiedFile& f : in.files) {
    w.element("<tr><td><code>", f.facts.name, "</code></td><td>");
    both(w, role_word(f.role));
    w.element("</td><td class=\"number\">", f.facts.bytes ? std::to_string(*f.facts.bytes) : "–",
              "</td><td class=\"number\">")
        .text(f.facts.hours ? std::to_string(*f.facts.hours) : "")
        .element("</td><td><code class=\"digest\">", f.facts.sha256, "</code></td></tr>");
  }
  w.raw("</tbody></table>");
}

void write_verification(HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "verification", W::kPageVerificationSection);
  const Completeness& c = *in.completeness;
  w.raw("<ul><li>");
  if (const MessageCounts* m = in.run.messages; m != nullptr) {
    both(w, W::kPageAermetMessages, {{"errors", m->errors}, {"warnings", m->warnings}});
  } else {
    both(w, W::kPageAermetMessagesUnknown);
  }
  w.raw("</li><li>");
  if (!c.first_fault && c.unreadable_lines == 0) {
    both(w, W::kPageSequenceSound, {{"hours", c.sfc_hours}});
  } else {
    both(w, W::kPageSequenceFault,
         {{"gaps", c.gaps}, {"duplicates", c.duplicates}, {"backward", c.backward}});
  }
  w.raw("</li><li>");
  if (c.pfl_matches) {
    both(w, W::kPagePflMatches);
  } else {
    both(w, W::kPagePflDiffers, {{"pfl", c.pfl_hours}, {"sfc", c.sfc_hours}});
  }
  w.raw("</li></ul>");
  write_files(w, in);
  w.raw("</section>\n");
}

void write_header(HtmlWriter& w, const ReportInputs& in) {
  const qa::Bilingual title = qa::phrase(W::kPageTitle);
  w.raw(
       "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>")
      .text("korvadelin-aermet: " + title.english + ' ' + title.chinese)
      .raw("</title>\n<style>")
      .raw(qa::report_style())
      .raw(kPageStyle)
      .raw("</style>\n</head>\n<body>\n<header><h1>korvadelin-aermet: ");
  both(w, title);
  w.raw("</h1><p class=\"files\">");
  both(w, W::kPageGenerated,
       {{"program", std::string("korvadelin-aermet " KORVADELIN_VERSION)}, {"dir", in.dir}});
  w.element("<br><code>", in.sfc_name, "</code>, <code>")
      .text(in.pfl_name)
      .raw("</code></p></header>\n");
}

}  // namespace

void write_aermet_report(const ReportInputs& in, const qa::ReportSink& sink) {
  HtmlWriter w;
  write_header(w, in);
  write_station(w, in);
  write_site(w, in);
  write_screening(w, in);
  sink(w.take());
  write_completeness(w, in);
  sink(w.take());
  write_wind(w, in);
  sink(w.take());
  write_layer(w, in);
  write_verification(w, in);
  w.raw("</body>\n</html>\n");
  sink(w.take());
}

std::string render_aermet_report(const ReportInputs& inputs) {
  std::string page;
  write_aermet_report(inputs, [&page](std::string_view part) { page += part; });
  return page;
}

void write_report_file(const ReportInputs& inputs) {
  const std::string path = inputs.dir + '/' + kReportFile;
  write_file_fresh(path, render_aermet_report(inputs));
  say(qa::LineCode::kReportWritten, {{"path", path}});
}

}  // namespace korvadelin::aermet
