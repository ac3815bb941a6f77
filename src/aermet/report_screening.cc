/*
 * Writes the verdict on the inputs with its reasons, when the run has one, and then the counts of
 * substituted values. Both branches leave a paragraph open, and the substitution sentence goes
 * into it and closes it.
 */
#include "aermet/report_screening.h"

#include "aermet/report_markup.h"

namespace korvadelin::aermet::page {
namespace {

using W = qa::LineCode;

// Called inside an open paragraph. It closes that paragraph before the list, since HTML allows no
// list within one, and opens another for the caller.
void write_reasons(qa::HtmlWriter& w, const qa::Assessment& a) {
  both(w, W::kPageScreeningVerdict, {{"verdict", std::string(qa::verdict_name(a.verdict))}});
  w.raw("</p><ul class=\"reasons\">");
  for (const qa::Reason& reason : a.reasons) {
    w.element("<li><span class=\"code\">", qa::severity_name(reason.severity()), " ")
        .text(reason.code())
        .raw("</span> ");
    both(w, {qa::reason_text(reason, qa::Language::kEnglish),
             qa::reason_text(reason, qa::Language::kChinese)});
    w.raw("</li>");
  }
  w.raw("</ul><p>");
}

}  // namespace

void write_screening_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "screening", W::kPageScreeningSection);
  w.raw("<p>");
  if (const qa::Assessment* a = in.run.screening; a != nullptr) {
    write_reasons(w, *a);
  } else {
    both(w, W::kPageScreeningNone);
    w.raw("</p><p>");
  }
  const SubstitutionCount& s = *in.substitutions;
  both(w, W::kPageReplaced,
       {{"hours", s.hours}, {"aermet", s.aermet_values}, {"own", s.own_values}});
  w.element("<br>substitutions.csv", "", "</p></section>\n");
}

}  // namespace korvadelin::aermet::page
