/*
 * Builds the report page from a finished check and its assessment, in a fixed order of sections.
 * The sections append to one HtmlWriter, whose text is handed to the sink before the calendar and
 * again at the end. The calendar uses a writer of its own in between, so what the shared writer
 * holds must be passed on first or the sections would arrive out of order. Texts from the inputs
 * go through the escaping calls, while catalogue words are written as markup.
 */
#include "qa/html_report.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qa/calendar_chart.h"
#include "qa/html_writer.h"
#include "qa/line_renderers.h"
#include "qa/profile_chart.h"
#include "qa/report_style.h"
#include "qa/series_chart.h"
#include "qa/wind_rose_chart.h"

namespace korvadelin::qa {
namespace {

// The class of the verdict's badge: "verdict verdict-fail".
std::string verdict_class(Verdict verdict) {
  std::string name = verdict_name(verdict);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "verdict verdict-" + name;
}

// English and its Traditional Chinese, one under the other.
void both_languages(HtmlWriter& w, std::string_view english, std::string_view chinese) {
  // The lang attribute tells browsers and screen readers that the span is Traditional Chinese
  // inside a page declared as English.
  w.text(english).element("<br><span class=\"zh\" lang=\"zh-Hant\">", chinese, "</span>");
}

void write_header(HtmlWriter& w, const CheckResult& result, const Assessment& assessment) {
  using enum LineCode;
  w.raw("<header><h1>");
  heading_words(w, kReportHeading);
  w.raw("</h1>");
  // Labels are joined into raw markup, but the file names go through text(), since a path may hold
  // characters such as & or <.
  w.raw("<p class=\"files\">" + side_by_side(kSurfaceFileLabel) + ": <code>")
      .text(result.surface_file)
      .raw("</code><br>" + side_by_side(kUpperAirFileLabel) + ": <code>")
      .text(result.upper_air_file)
      .raw("</code></p>");
  // Provenance is optional: with a null pointer the whole paragraph is left out and the header
  // goes on to the result.
  if (const Provenance* p = result.provenance; p != nullptr) {
    w.element("<p class=\"provenance\">", p->program, ", ")
        .text(p->checked_at)
        .raw("; AERMET ")
        .text(aermet::release_name(result.release))
        .raw("<br>" + side_by_side(kSurfaceFileLabel) + ": ")
        .text(std::to_string(p->surface.bytes))
        .element(" bytes, SHA-256 <code>", p->surface.sha256,
                 "</code><br>" + side_by_side(kUpperAirFileLabel) + ": ")
        .text(std::to_string(p->upper_air.bytes))
        .element(" bytes, SHA-256 <code>", p->upper_air.sha256, "</code></p>");
  }
  // The span's tag is left open here so that attribute() can add the class inside it; the ">" that
  // starts the next element() call closes it.
  w.raw("<p>" + side_by_side(kResultLabel) + ": <span id=\"verdict\"")
      .attribute("class", verdict_class(assessment.verdict))
      .element(">", verdict_name(assessment.verdict), "</span></p>");
  // Without reasons the list is omitted, rather than written as an empty ul.
  if (!assessment.reasons.empty()) {
    w.raw("<ul class=\"reasons\">");
    for (const Reason& reason : assessment.reasons) {
      w.element("<li><span class=\"code\">", severity_name(reason.severity()), " ")
          .text(reason.code())
          .raw("</span> ");
      // The same reason is filled once for each language, and both texts are escaped on the way
      // in.
      both_languages(w, reason_text(reason, Language::kEnglish),
                     reason_text(reason, Language::kChinese));
      w.raw("</li>");
    }
    w.raw("</ul>");
  }
  w.raw("</header>\n");
}

void write_notes(HtmlWriter& w, const CheckResult& result) {
  w.raw("<section id=\"notes\"><h2>");
  heading_words(w, LineCode::kNotesHeading);
  w.raw("</h2><ul>");
  for (const Note& note : downstream_notes(result)) {
    w.raw("<li>");
    both_languages(w, note.english, note.chinese);
    w.raw("</li>");
  }
  w.raw("</ul></section>\n");
}

void write_summary_table(HtmlWriter& w, const CheckResult& result) {
  w.raw("<section id=\"summary\"><h2>");
  heading_words(w, LineCode::kSummaryHeading);
  w.raw("</h2><table><thead><tr><th>");
  heading_words(w, LineCode::kFactHeading);
  w.raw("</th><th>");
  heading_words(w, LineCode::kValueHeading);
  w.raw("</th></tr></thead><tbody>");
  for (const Fact& fact : summary_facts(result)) {
    // Key and value are both written as escaped text, so a fact can hold any characters without
    // breaking the table.
    w.element("<tr><td>", fact.key, "</td><td>").text(fact.value).raw("</td></tr>");
  }
  w.raw("</tbody></table></section>\n");
}

// The calendar's section, handed to `sink` one year at a time.
void write_calendar_section(const SurfaceStats& surface, const ReportSink& sink) {
  HtmlWriter w;
  w.raw("<section id=\"calendar\"><h2>");
  heading_words(w, LineCode::kCalendarHeading);
  w.raw("</h2>");
  write_calendar_legend(w);
  const std::vector<std::int32_t> years = calendar_years(surface);
  for (std::int32_t year : years) {
    // What has been built so far leaves before the next year is drawn: the first pass hands over
    // the heading and legend, later ones the year before. Three years make four parts, counting
    // the last call below.
    sink(w.take());
    write_calendar_year(w, surface, year);
  }
  // With no years the loop never runs, so this sentence stands in for the chart, and the section
  // goes out as a single part.
  if (years.empty()) w.raw("<p>" + side_by_side(LineCode::kNoValidDate) + "</p>");
  w.raw("</section>\n");
  // Carries the last year together with the closing tag.
  sink(w.take());
}

}  // namespace

void write_report(const CheckResult& result, const Assessment& assessment, const ReportSink& sink) {
  HtmlWriter w;
  w.raw(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>" +
      side_by_side(LineCode::kReportTitle) + "</title>\n<style>");
  // The style sheet goes in raw, because escaping its quotes or > signs would change the CSS.
  w.raw(report_style());
  w.raw("</style>\n</head>\n<body>\n");
  write_header(w, result, assessment);
  write_notes(w, result);
  w.raw("<section id=\"wind\"><h2>");
  heading_words(w, LineCode::kWindHeading);
  w.raw("</h2>");
  write_wind_rose(w, result.surface.rose);
  w.raw("</section>\n<section id=\"series\"><h2>");
  heading_words(w, LineCode::kSeriesHeading);
  w.raw("</h2>");
  // One chart for each channel, in channel order, all drawn from the same series.
  for (std::size_t channel = 0; channel < kSeriesChannels; ++channel) {
    write_series_chart(w, result.surface.series, channel);
  }
  w.raw("</section>\n");
  // Empties the writer before the calendar section sends its own parts to the same sink; the
  // soundings then start from an empty buffer.
  sink(w.take());
  write_calendar_section(result.surface, sink);
  w.raw("<section id=\"soundings\"><h2>");
  heading_words(w, LineCode::kSoundingsHeading);
  w.raw("</h2><p class=\"legend\">" + side_by_side(LineCode::kSoundingsLegend) +
        "</p><div class=\"profiles\">");
  for (const SoundingProfile& profile : result.upper_air.profiles)
    write_sounding_profile(w, profile);
  // The message goes inside the profiles div, which is opened and closed whether or not there are
  // profiles.
  if (result.upper_air.profiles.empty()) {
    w.raw("<p>" + side_by_side(LineCode::kNoSoundingWritten) + "</p>");
  }
  w.raw("</div></section>\n");
  write_summary_table(w, result);
  w.raw("</body>\n</html>\n");
  sink(w.take());
}

std::string render_report(const CheckResult& result, const Assessment& assessment) {
  std::string page;
  // The sink appends each part as it arrives, so the string holds the same bytes that a streaming
  // caller would receive.
  write_report(result, assessment, [&page](std::string_view part) { page += part; });
  return page;
}

}  // namespace korvadelin::qa
