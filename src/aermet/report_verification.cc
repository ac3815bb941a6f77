/*
 * Shows the evidence that the data set can be relied on: AERMET's message counts, the check of the
 * hours, and a table of the files. The results were worked out beforehand, and the code here only
 * chooses the wording and prints the figures. The checks are items of one list, whose tags are
 * shared between write_verification_section and write_reading_rule.
 */
#include "aermet/report_verification.h"

#include <array>

#include "aermet/report_markup.h"

namespace korvadelin::aermet::page {
namespace {

using W = qa::LineCode;

W role_word(FileRole role) {
  // Indexed by the role's numeric value, so the order must follow FileRole. A new role needs its
  // word here, or the index runs past the end.
  constexpr std::array<W, 5> kRoles{W::kPageRoleSurfaceInput, W::kPageRoleUpperAirInput,
                                    W::kPageRoleAermetData, W::kPageRoleControl,
                                    W::kPageRoleOutput};
  return kRoles[static_cast<std::size_t>(role)];
}

void write_files(qa::HtmlWriter& w, const ReportInputs& in) {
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
    // An unknown size shows a dash, while a file without an hour count gets an empty cell.
    w.element("</td><td class=\"number\">", f.facts.bytes ? std::to_string(*f.facts.bytes) : "–",
              "</td><td class=\"number\">")
        .text(f.facts.hours ? std::to_string(*f.facts.hours) : "")
        .element("</td><td><code class=\"digest\">", f.facts.sha256, "</code></td></tr>");
  }
  w.raw("</tbody></table>");
}

// AERMOD's reading rule: every hour once and in order, and the .PFL's hours the .SFC's.
void write_reading_rule(qa::HtmlWriter& w, const Completeness& c) {
  // One unreadable line is enough to withhold the sound wording, even if no fault in the sequence
  // was recorded.
  if (!c.first_fault && c.unreadable_lines == 0) {
    both(w, W::kPageSequenceSound, {{"hours", c.sfc_hours}});
  } else {
    both(w, W::kPageSequenceFault,
         {{"gaps", c.gaps}, {"duplicates", c.duplicates}, {"backward", c.backward}});
  }
  w.raw("</li><li>");
  // The flag decides, not the totals: two files of 8760 hours each can still differ in which hours
  // they hold.
  if (c.pfl_matches) {
    both(w, W::kPagePflMatches);
  } else {
    both(w, W::kPagePflDiffers, {{"pfl", c.pfl_hours}, {"sfc", c.sfc_hours}});
  }
}

}  // namespace

void write_verification_section(qa::HtmlWriter& w, const ReportInputs& in) {
  open_section(w, "verification", W::kPageVerificationSection);
  w.raw("<ul><li>");
  if (const MessageCounts* m = in.run.messages; m != nullptr) {
    both(w, W::kPageAermetMessages, {{"errors", m->errors}, {"warnings", m->warnings}});
  } else {
    both(w, W::kPageAermetMessagesUnknown);
  }
  w.raw("</li><li>");
  write_reading_rule(w, *in.completeness);
  w.raw("</li></ul>");
  write_files(w, in);
  w.raw("</section>\n");
}

}  // namespace korvadelin::aermet::page
