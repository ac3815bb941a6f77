/*
 * Writes the completeness section from the counts in Completeness: a table of quarters closed by
 * the whole period, a table of missing hours by cause, and a grid of months by year. The section
 * function runs the three writers in that order on one HtmlWriter. Only percentages of the month
 * grid and the total of the causes are computed here; the other figures and the bounds' verdicts
 * come from the completeness check.
 */
#include "aermet/report_completeness.h"

#include <array>

#include "aermet/report_charts.h"
#include "aermet/report_markup.h"
#include "qa/thresholds.h"

namespace korvadelin::aermet::page {
namespace {

using W = qa::LineCode;

// A quarter is marked when it fails either bound, the one on hours as AERMOD counts them or the
// one on observed hours. The whole period shares the row's layout but is not marked.
void quarter_row(qa::HtmlWriter& w, const QuarterCompleteness& q, bool whole) {
  const bool under = !meets_quarter_bound(q) || !meets_observed_bound(q);
  // A quarter's label on one line, so that its row keeps one line's height.
  w.raw(under && !whole ? "<tr class=\"under\"><td class=\"label\">" : "<tr><td class=\"label\">");
  if (whole) {
    both(w, W::kPageWholePeriod);
  } else {
    both(w, W::kPageQuarterOf,
         {{"year", std::int64_t{q.year}}, {"quarter", std::int64_t{q.quarter}}});
  }
  // The cells follow the order of the headings in write_quarters; change both together. Each cell
  // first closes the one before it, hence the empty closing part, and the last is closed after the
  // loop.
  for (const std::string& cell :
       {std::to_string(q.hours), std::to_string(q.calm), std::to_string(q.missing),
        complete_percent(q), observed_complete_percent(q), std::to_string(q.substituted)}) {
    w.element("</td><td class=\"number\">", cell, "");
  }
  w.raw("</td></tr>");
}

void write_quarters(qa::HtmlWriter& w, const Completeness& c) {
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

// Years are rows and months columns. A period without months gets neither grid nor legend.
void write_month_grid(qa::HtmlWriter& w, const Completeness& c) {
  if (c.months.empty()) return;
  HeatGrid grid;
  for (int m = 1; m <= 12; ++m) grid.columns.push_back(std::to_string(m));
  // The first and last entries set the range of years, so the months must be in date order; a year
  // outside that range would index beyond the grid.
  const int first_year = c.months.front().year;
  const int last_year = c.months.back().year;
  for (int y = first_year; y <= last_year; ++y) grid.rows.push_back(std::to_string(y));
  // Cells start empty, so months the period does not cover stay grey.
  grid.values.assign(grid.rows.size() * 12, std::nullopt);
  for (const MonthCompleteness& m : c.months) {
    // A month without hours stays grey too, and the division below never meets a zero.
    if (m.hours <= 0) continue;
    // With 2019 as first year, March 2021 goes to 2 * 12 + 3 - 1 = 26. Its 744 hours with 93
    // missing would give 87.5.
    const auto at = static_cast<std::size_t>((m.year - first_year) * 12 + m.month - 1);
    grid.values[at] =
        100.0 * static_cast<double>(m.hours - m.missing) / static_cast<double>(m.hours);
  }
  // The range is fixed rather than taken from the data, so a colour means the same in every
  // report; months under 50 percent share the lowest colour.
  grid.low = 50.0;
  grid.high = 100.0;
  grid.decimals = 0;
  const qa::Bilingual name = qa::phrase(W::kPageMonthHeatmap);
  write_heat_grid(w, {"completeness-month", name.english, name.chinese, ""}, grid);
  w.raw("<p class=\"legend\">");
  both(w, W::kPageMonthLegend);
  w.raw("</p>");
}

void write_causes(qa::HtmlWriter& w, const Completeness& c) {
  w.raw("<h3>");
  both(w, W::kPageMissingCausesTitle);
  w.raw("</h3><table data-table=\"missing-causes\"><thead><tr><th>");
  both(w, W::kPageCause);
  w.raw("</th><th class=\"number\">");
  both(w, W::kPageHours);
  w.raw("</th></tr></thead><tbody>");
  // In the order of the indexes of missing_by_cause, since the loop pairs the two by position.
  constexpr std::array<W, kMissingCauses> kCauses{W::kPageCauseAbsent,
                                                  W::kPageCauseWind,
                                                  W::kPageCauseTemperature,
                                                  W::kPageCauseCloudCover,
                                                  W::kPageCauseNoMorningSounding,
                                                  W::kPageCauseOther};
  // Summed from the rows as they are written, so the total agrees with the table above it.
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

}  // namespace

void write_completeness_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "completeness", W::kPageCompletenessSection);
  write_quarters(w, *in.completeness);
  write_causes(w, *in.completeness);
  write_month_grid(w, *in.completeness);
  w.raw("</section>\n");
}

}  // namespace korvadelin::aermet::page
