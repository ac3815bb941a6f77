/*
 * Builds the reviewer's page by letting each section's writer append to one HtmlWriter, and passes
 * the text on in four pieces. write_aermet_report sets the order: the head and the opening body
 * tag come first and the closing tags last, so the pieces form a page only when joined in the
 * order they arrive. render_aermet_report joins them in a string, which write_report_file saves in
 * the run folder.
 */
#include "aermet/report_page.h"

#include "aermet/console_lines.h"
#include "aermet/output_files.h"
#include "aermet/report_completeness.h"
#include "aermet/report_layer.h"
#include "aermet/report_markup.h"
#include "aermet/report_screening.h"
#include "aermet/report_station.h"
#include "aermet/report_verification.h"
#include "aermet/report_wind.h"
#include "qa/html_writer.h"
#include "qa/lines.h"
#include "qa/report_style.h"

#ifndef KORVADELIN_VERSION
// Used when the build defines no version. A definition must be a quoted literal, because it is
// pasted onto the program's name at compile time.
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
td.label { white-space: nowrap; }
tr.under td { color: #b3261e; font-weight: bold; }
code.digest { font-size: 0.8em; word-break: break-all; }
@page { size: A4; margin: 14mm; }
@media print {
  section { break-before: page; break-inside: auto; }
  section:first-of-type { break-before: auto; }
  figure, .chart, tr { break-inside: avoid; }
  h2, h3 { break-after: avoid; }
  svg { max-height: 230mm; }
}
)";

void write_header(HtmlWriter& w, const ReportInputs& in) {
  // The title is written twice: as plain text for the browser's tab, where markup cannot stand,
  // and through both() in the heading.
  const qa::Bilingual title = qa::phrase(W::kPageTitle);
  w.raw(
       "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>")
      .text("korvadelin-aermet: " + title.english + ' ' + title.chinese)
      .raw("</title>\n<style>")
      .raw(qa::report_style())
      .raw(kPageStyle)
      .raw("</style>\n</head>\n<body>\n<header><h1>korvadelin-aermet: ");
  page::both(w, title);
  w.raw("</h1><p class=\"files\">");
  page::both(w, W::kPageGenerated,
             {{"program", std::string("korvadelin-aermet " KORVADELIN_VERSION)}, {"dir", in.dir}});
  w.element("<br><code>", in.sfc_name, "</code>, <code>")
      .text(in.pfl_name)
      .raw("</code></p></header>\n");
}

}  // namespace

void write_aermet_report(const ReportInputs& in, const qa::ReportSink& sink) {
  HtmlWriter w;
  write_header(w, in);
  page::write_station_section(w, in);
  page::write_site_section(w, in);
  page::write_screening_section(w, in);
  // Passes on what has gathered since the last piece, so a sink can stream the page without
  // waiting for its end.
  sink(w.take());
  page::write_completeness_section(w, in);
  sink(w.take());
  page::write_wind_section(w, in);
  sink(w.take());
  page::write_layer_section(w, in);
  page::write_verification_section(w, in);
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
  // The page is rendered whole before the file is touched, so a failure in a section leaves an
  // earlier report as it was.
  write_file_fresh(path, render_aermet_report(inputs));
  say(qa::LineCode::kReportWritten, {{"path", path}});
}

}  // namespace korvadelin::aermet
