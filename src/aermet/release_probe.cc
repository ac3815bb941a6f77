/*
 * Finds out which AERMET release an executable is by running it on a tiny job, and settles which
 * route to take for it. probe_release sets up the scratch folder, runs the program and searches
 * what it wrote with release_named_in. The number found, or its absence, is what choose_release
 * weighs against the release given by the user. The probe reports its failures by throwing,
 * whereas choose_release returns a refusal as text in its result.
 */
#include "aermet/release_probe.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "aermet/console_lines.h"
#include "aermet/output_files.h"
#include "aermet/private_files.h"
#include "aermet/stage_runner.h"

namespace korvadelin::aermet {
namespace {

// Must stay in upper case, since the text is raised to upper case before it is compared.
constexpr std::string_view kVersionWord = "VERSION";
constexpr std::size_t kReleaseDigits = 5;

// The control file asks for an extraction of upper-air data from an empty FSL file: enough for
// every release to set itself up and name itself, nothing for it to do. 11059 and 16216 read
// AERMET.INP and upper-case file names; 24142 reads the file named on its command line.
constexpr std::string_view kProbeControl =
    "JOB\n"
    "   REPORT     probe.rpt\n"
    "   MESSAGES   probe.msg\n"
    "UPPERAIR\n"
    "   DATA       probe.fsl  FSL\n"
    "   EXTRACT    probe.ext\n"
    "   XDATES     2015/01/01  TO  2015/01/01\n"
    "   LOCATION   1  0.0N  0.0E  0  0\n";

std::string route_name(Release release) { return std::string(release_name(release)); }

// The two older releases match only exactly, while everything from kNewestTested up shares one
// route. So 25000 gives k24142, and 20000 gives no route.
std::optional<Release> tested_route(int named) {
  if (named == 11059) return Release::k11059;
  if (named == 16216) return Release::k16216;
  if (named >= kNewestTested) return Release::k24142;
  return std::nullopt;
}

}  // namespace

std::optional<int> release_named_in(std::string_view text) {
  // The bound is written as a sum because the sizes are unsigned: subtracting the word's length
  // from a shorter text would wrap round.
  for (std::size_t at = 0; at + kVersionWord.size() <= text.size(); ++at) {
    std::size_t n = 0;
    // The cast matters because toupper is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    while (n < kVersionWord.size() &&
           std::toupper(static_cast<unsigned char>(text[at + n])) == kVersionWord[n]) {
      ++n;
    }
    if (n < kVersionWord.size()) continue;
    std::size_t digits = at + n;
    while (digits < text.size() && text[digits] == ' ') ++digits;
    int release = 0;
    const auto [end, error] =
        std::from_chars(text.data() + digits, text.data() + text.size(), release);
    // from_chars reads as far as the number goes, so its length is checked afterwards. "Version
    // 16216" gives 16216; in "Version 4.1" the reading stops after one digit, and the search moves
    // on to a later mention.
    if (error == std::errc() &&
        static_cast<std::size_t>(end - (text.data() + digits)) == kReleaseDigits) {
      return release;
    }
  }
  return std::nullopt;
}

std::optional<int> probe_release(const std::string& executable, int bound_seconds) {
  // Lives until the function returns or throws, so the files below can be read before the folder
  // goes.
  const ScratchFolder folder(temporary_folder(), "korvadelin-aermet-probe.",
                             qa::LineCode::kScratchForProbe);
  const std::string dir = folder.path() + '/';
  // Both spellings are written because file names may be case-sensitive. Where they are not, the
  // second write puts the same bytes into the same file.
  for (const char* name : {"aermet.inp", "AERMET.INP"}) write_whole_file(dir + name, kProbeControl);
  for (const char* name : {"probe.fsl", "PROBE.FSL"}) write_whole_file(dir + name, "");
  StageBound bound;
  bound.seconds = bound_seconds;
  const StageExit exit = run_stage(executable, {"aermet.inp"}, folder.path(), "probe.log", bound);
  // Only a failure to run counts here. No exit status is tested, so a program that ends unhappily
  // may still have named itself.
  if (!exit.started || !exit.error.empty()) {
    throw AermetError{cannot_run_text(exit, executable)};
  }
  if (exit.timed_out) {
    throw AermetError{
        both_languages(qa::LineCode::kProbeTimedOut,
                       {{"path", executable}, {"seconds", std::int64_t{bound_seconds}}})};
  }
  // The console text comes first, then the report under either spelling. A file that cannot be
  // read or names no release is passed over.
  for (const char* name : {"probe.log", "probe.rpt", "PROBE.RPT"}) {
    if (const std::optional<std::string> text = read_whole_file(dir + name)) {
      if (const std::optional<int> release = release_named_in(*text)) return release;
    }
  }
  return std::nullopt;
}

ReleaseChoice choose_release(std::optional<int> named, std::optional<Release> given) {
  ReleaseChoice choice;
  // A program that names no release is not refused: the given release is taken, or k24142 without
  // one.
  if (!named) {
    choice.release = given.value_or(Release::k24142);
    choice.note = both_languages(
        qa::LineCode::kReleaseNamedNone,
        {{"route", route_name(choice.release)}, {"given", std::int64_t{given.has_value()}}});
    return choice;
  }
  const qa::ReasonFact number{"number", std::int64_t{*named}};
  const std::optional<Release> route = tested_route(*named);
  // Wider than having no route: 25000 has the k24142 route and is still untested.
  choice.untested = *named != 11059 && *named != 16216 && *named != kNewestTested;
  // Only a known route can contradict the given one. On this and the next refusal `release` keeps
  // its default, so `error` must be looked at first.
  if (given && route && *given != *route) {
    choice.error =
        both_languages(qa::LineCode::kReleaseMismatch, {{"given", route_name(*given)}, number});
    return choice;
  }
  if (!route && !given) {
    choice.error = both_languages(qa::LineCode::kReleaseUntestedRefused, {number});
    return choice;
  }
  // One of the two is set here, since the case with neither has returned above.
  choice.release = route ? *route : *given;
  if (choice.untested) {
    choice.note = both_languages(qa::LineCode::kReleaseUntestedRuns,
                                 {number,
                                  {"route", route_name(choice.release)},
                                  {"known", std::int64_t{route.has_value()}}});
  } else {
    choice.note = both_languages(qa::LineCode::kReleaseNamed, {number});
  }
  return choice;
}

}  // namespace korvadelin::aermet
