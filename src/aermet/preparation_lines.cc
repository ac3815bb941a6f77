/*
 * Turns the summaries of the prepared inputs and the run plan into console lines. Each function
 * chooses line codes by the state it is given and passes named facts with them to say(), while
 * period_words hands its phrase back for use inside another message. The functions read their
 * arguments alone and share no state. say_upper_air also runs the two file-local helpers, which
 * stay silent when their counts are zero.
 */
#include "aermet/preparation_lines.h"

#include "aermet/console_lines.h"
#include "aermet/observed_soundings.h"
#include "aermet/options.h"
#include "run/calendar.h"
#include "surface/surface_hour.h"
#include "upperair/sounding.h"

namespace korvadelin::aermet {
namespace {

using enum qa::LineCode;

// The bounds of a sounding as the lines give them.
constexpr auto kBoundPressure = static_cast<std::int64_t>(kSoundingPressureBound);
constexpr std::int64_t kBoundHeight = kSoundingHeightBound;

// The soundings that end below 500 hPa and 5000 m, by what closed them.
void say_ended_soundings(const UpperAirSummary& u) {
  // The total is summed here from the two causes given beside it, so the parts in the line add up
  // to it.
  const std::int64_t ended = u.ended_by_next_time + u.ended_by_end_of_file;
  if (ended <= 0) return;
  say(kUpperAirEnded, {{"ended", ended},
                       {"pressure", kBoundPressure},
                       {"height", kBoundHeight},
                       {"by_next", u.ended_by_next_time},
                       {"by_end", u.ended_by_end_of_file}});
}

// The soundings too short to extend to a mixing height, the first of them by date and hour.
void say_short_soundings(const UpperAirSummary& u) {
  if (u.short_soundings <= 0) return;
  // The dates are joined by hand: the separator goes before each one but the first, which is told
  // by the text still being empty.
  std::string days;
  for (const DateHour& when : u.listed_short) {
    days += (days.empty() ? "" : ", ") + format_date_hour(when) + " UTC";
  }
  // The count may be larger than the list of dates kept. With 7 short soundings and 5 listed, the
  // five dates are followed by an ellipsis; with 5 and 5 the list ends plainly.
  if (u.short_soundings > static_cast<std::int64_t>(u.listed_short.size())) days += ", ...";
  say(kUpperAirShort,
      {{"n", u.short_soundings}, {"top", std::int64_t{kExtendableTop}}, {"listed", days}});
}

}  // namespace

qa::Bilingual period_words(const ChosenPeriod& period) {
  // Tells the phrase which ends are set: 0 for no limit, 1 for a start alone, 2 for an end alone,
  // 3 for both. A period from 2015-04-01 without an end gives 1, and its missing date goes along
  // as an empty text.
  const std::int64_t limit = !period.limited() ? 0 : !period.to ? 1 : !period.from ? 2 : 3;
  const std::string from = period.from ? format_date(*period.from) : "";
  const std::string to = period.to ? format_date(*period.to) : "";
  return qa::phrase(kPeriodWords, {{"limit", limit}, {"from", from}, {"to", to}});
}

void say_period(const ChosenPeriod& period, const RunPlan& plan) {
  // Both lines give the plan's surface days, not the dates asked for; the period decides only
  // which of the two is said.
  say(period.limited() ? kPeriodChosen : kPeriodSurfaceDays,
      {{"first", format_date(plan.surface_first)}, {"last", format_date(plan.surface_last)}});
}

void say_upper_air(const UpperAirSummary& u, const std::string& file) {
  const auto left_out = [&u](LeftOut reason) {
    // The enumerator's value is the index, so the order of LeftOut and the layout of the counts
    // must change together.
    return u.left_out[static_cast<std::size_t>(reason)];
  };
  using enum LeftOut;
  say(kUpperAirWritten, {{"soundings", u.soundings},
                         {"levels", u.levels},
                         {"file", file},
                         {"missing", u.missing_dew_points}});
  say(kUpperAirLeftOut, {{"above", left_out(kAboveBounds)},
                         {"pressure", kBoundPressure},
                         {"height", kBoundHeight},
                         {"no_pressure", left_out(kNoPressure)},
                         {"no_height", left_out(kNoHeight)},
                         {"no_temperature", left_out(kNoTemperature)},
                         {"lowest", qa::Tenths{kObservedTemperatures.lowest}},
                         {"highest", qa::Tenths{kObservedTemperatures.highest}}});
  say_ended_soundings(u);
  say_short_soundings(u);
}

void say_surface(const SurfaceSummary& hours, const std::string& file, bool no_fill) {
  say(kSurfaceWritten, {{"hours", hours.hours},
                        {"file", file},
                        {"no_wind", hours.winds_missing},
                        {"no_sky", hours.sky_missing},
                        {"no_precipitation", hours.precipitation_missing}});
  // Said only when there are such days, unlike the counts above, which are given even at zero.
  if (hours.hours_24_written_missing > 0) {
    say(kSurfaceHour24Missing, {{"days", hours.hours_24_written_missing}});
  }
  if (no_fill) {
    say(kSurfaceNoFill);
  } else {
    say(kSurfaceFilled, {{"filled", hours.winds_filled}});
  }
  // The braces take only an integer, so the division by ten is a whole-number one and drops a
  // remainder: 9005 would be shown as 900.
  say(kSurfaceCalmsNorthPressures, {{"calms", hours.calms},
                                    {"north", hours.north_winds},
                                    {"kept", hours.pressures_carried},
                                    {"lowest", std::int64_t{kLowestPressure / 10}}});
}

void say_anemometer_height(const RunPlan& plan) {
  const std::string height = number_text(plan.anemometer_height);
  // An assumed height returns here, so the line on an unusually high anemometer can follow only a
  // height that was given. A height equal to the highest usual one does not bring it.
  if (!plan.anemometer_height_given) {
    say(kAnemometerAssumed, {{"height", height}});
    return;
  }
  say(kAnemometerGiven, {{"height", height}});
  if (plan.anemometer_height > kHighestUsualAnemometerHeight) {
    say(kAnemometerHigh, {{"highest", number_text(kHighestUsualAnemometerHeight)}});
  }
}

void say_window(const RunPlan& plan) {
  if (!plan.window) {
    say(kWindowNone);
    return;
  }
  const SoundingWindow& w = *plan.window;
  say(kWindowChosen, {{"utc", std::int64_t{w.utc_hour}},
                      {"local", std::int64_t{w.local_hour}},
                      {"begin", std::int64_t{w.begin}},
                      {"end", std::int64_t{w.end}}});
  // Comes in addition to the chosen window's line, so the hours it speaks of have already been
  // shown.
  if (!w.fits) say(kWindowBeyond);
}

}  // namespace korvadelin::aermet
