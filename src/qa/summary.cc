/*
 * Turns the result of a check into the plain-text summary. summary_facts gathers key and value
 * pairs in a fixed order: provenance, the shape of both inputs, the surface figures, then the
 * upper-air ones. summary_text prints them one a line and adds the notes from downstream_notes,
 * the reasons of the assessment and, last, the verdict. Facts and notes hold their text raw;
 * control bytes are escaped only when summary_text writes them out. The quarter functions compare
 * the valid hours with the hours the period covers, so that a quarter the period only partly
 * covers is not judged as a whole one.
 */
#include "qa/summary.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "aermet/aermet_rules.h"
#include "qa/audit_log.h"
#include "qa/line_renderers.h"
#include "qa/thresholds.h"
#include "qa/verdict.h"
#include "qa/visible_text.h"
#include "qa/wording.h"
#include "surface/surface_hour.h"
#include "surface/surface_phase.h"
#include "upperair/sounding.h"
#include "upperair/upperair_phase.h"

namespace korvadelin::qa {
namespace {

// A period that was never seen has no first and last hour to show, so it reads "none" instead of
// two default dates.
std::string period_text(const Period& period) {
  if (!period.seen) return "none";
  const DateHour& first = period.first_written;
  const DateHour& last = period.last_written;
  return format_date_hour(first) + " to " + format_date_hour(last);
}

std::string yes_no(bool value) { return value ? "yes" : "no"; }

// The number is the value that stands for the item; the meaning joins it only where the item has
// one, as in "name (value 5, meaning)" against "name (value 5)".
std::string item_label(const SurfaceItem& item) {
  std::string label = std::string(item.name) + " (value " + std::to_string(item.value());
  if (!item.meaning.empty()) label += ", " + std::string(item.meaning);
  return label + ')';
}

// The listed events as the summary shows them: "2015-03-04 07 at line 55: 752.3".
std::string at_line(const DateHour& when, std::int64_t line) {
  std::string text = format_date_hour(when);
  // A line number of 0 or less means no line is known, and the hour then stands alone.
  if (line > 0) text += " at line " + std::to_string(line);
  return text;
}
// FactList::list finds the text of an event through these overloads, so each type of event that is
// listed needs its own describe.
std::string describe(const LostValue& lost) {
  return at_line(lost.when, lost.line) + ": " + show_read(lost.read);
}
std::string describe(const ListedHour& hour) { return at_line(hour.when, hour.line); }
std::string describe(const ConflictingHour& hour) {
  return at_line(hour.when, hour.line) + ", unlike line " + std::to_string(hour.earlier_line);
}
std::string describe(const BackwardHour& hour) {
  return at_line(hour.when, hour.line) + ", after " + format_date_hour(hour.after);
}
std::string describe(const Gap& gap) {
  return format_date_hour(gap.first) + " to " + format_date_hour(gap.last) + ", " +
         count_of(gap.hours, "hour", "hours");
}
std::string describe(const ListedSounding& sounding) {
  return at_line(sounding.when, sounding.line) + ", " +
         count_of(sounding.levels, "level", "levels");
}

// Keeps the facts in the order they were added. A key may come more than once, as list() repeats
// it for each event, which is why this is a vector and not a map.
class FactList {
 public:
  void add(std::string key, std::string value) {
    facts_.push_back({std::move(key), std::move(value)});
  }
  // A bool would convert to this overload and print as 1 or 0; callers pass it through yes_no
  // first.
  void add(std::string key, std::int64_t value) { add(std::move(key), std::to_string(value)); }
  // The listed events and how many more there are.
  template <class Event>
  void list(const std::string& key, const std::vector<Event>& events, std::int64_t count) {
    for (const Event& event : events) add(key, describe(event));
    // `events` may hold fewer entries than `count`, the full number. With 5 listed and a count of
    // 12 the last line reads "and 7 more"; when all are listed there is no such line.
    if (count > static_cast<std::int64_t>(events.size())) {
      add(key, "and " + std::to_string(count - static_cast<std::int64_t>(events.size())) + " more");
    }
  }
  // Moves the facts out, so it is the last call on a list.
  std::vector<Fact> take() { return std::move(facts_); }

 private:
  std::vector<Fact> facts_;
};

// The facts that open the part of each input: its file, its period and the records read.
void input_facts(FactList& facts, const std::string& input, const std::string& file,
                 const Period& period, std::int64_t records) {
  facts.add(input + " file", file);
  facts.add(input + " period", period_text(period));
  facts.add(input + " records read", records);
}

void surface_facts(const CheckResult& result, FactList& facts) {
  const SurfaceStats& s = result.surface;
  input_facts(facts, "surface", result.surface_file, s.period, s.records);
  // The same count as the records read: the surface figures keep one number for both.
  facts.add("surface hours written", s.records);
  facts.add("surface input left after the record bound", yes_no(s.input_continues));
  facts.add("surface hours with an invalid date", s.invalid_dates);
  facts.add("surface hours whose date does not fit two digits", s.unwritable_dates);
  facts.add("surface hours numbered 00", s.hours_numbered_0);
  facts.add("surface hours numbered 24", s.hours_numbered_24);
  facts.add("surface hours with precipitation lost above the written range", s.precipitation_lost);
  facts.list("surface precipitation lost", s.listed_precipitation_lost, s.precipitation_lost);
  facts.add("surface hours with station pressure lost below the written range",
            s.station_pressure_lost);
  facts.list("surface station pressure lost", s.listed_station_pressure_lost,
             s.station_pressure_lost);
  // The items below kDirectionItem are replaced by their value when invalid. Wind direction and
  // speed are reported apart in the next loop, because an invalid one is carried from an earlier
  // hour; `replaced` counts both cases.
  for (std::size_t k = 0; k < kDirectionItem; ++k) {
    facts.add("surface replaced " + item_label(kSurfaceItems[k]), s.replaced[k]);
  }
  for (std::size_t k : {kDirectionItem, kSpeedItem}) {
    facts.add("surface invalid and carried " + item_label(kSurfaceItems[k]), s.replaced[k]);
  }
  facts.add("surface carried but still 999 " + item_label(kSurfaceItems[kDirectionItem]),
            s.direction_carried_missing);
  facts.add("surface carried but still 999 " + item_label(kSurfaceItems[kSpeedItem]),
            s.speed_carried_missing);
  facts.add("surface hours with carried wind", s.carried_hours);
  facts.add("surface longest run of carried hours", s.longest_carried_run);
  facts.add("surface calm hours in the input (speed 0.0)", s.calm_hours);
  facts.add("surface longest calm run", s.longest_calm_run);
  facts.add("surface calm hours written with the previous hour's wind", s.calms_written_as_wind);
  facts.add("surface hours with a wind from 0-9.9 degrees written as direction 0",
            s.winds_written_as_calm);
  facts.add("surface gaps", s.gaps);
  facts.add("surface missing hours", s.missing_hours);
  facts.add("surface longest gap in hours", s.longest_gap);
  facts.list("surface gap", s.listed_gaps, s.gaps);
  facts.add("surface duplicate hours", s.duplicate_hours);
  facts.list("surface duplicate hour", s.listed_duplicates, s.duplicate_hours);
  facts.add("surface duplicate hours with other values", s.conflicting_hours);
  facts.list("surface duplicate hour with other values", s.listed_conflicting, s.conflicting_hours);
  facts.add("surface backward hours", s.backward_hours);
  facts.list("surface backward hour", s.listed_backward, s.backward_hours);
  // Quarters without a single day of data have no entry in quarter_shares, so the loop below
  // cannot show them; this count is what reveals them.
  facts.add("surface quarters without any hour", empty_quarters(s));
  for (const QuarterShare& q : quarter_shares(s)) {
    const std::string prefix = "surface " + format_quarter(q.quarter) + ' ';
    facts.add(prefix + "hours expected", q.expected);
    // The share is taken of the hours expected, not of the hours read, so missing hours lower it:
    // 45 valid of 50 expected gives "90.0 % (45 hours)".
    const auto share = [&](const char* name, std::int64_t valid) {
      facts.add(prefix + "valid " + name,
                format_share(valid, q.expected) + " (" + count_of(valid, "hour", "hours") + ")");
    };
    share("temperature", q.temperature);
    share("wind speed", q.speed);
    share("wind direction", q.direction);
  }
}

void upper_air_facts(const CheckResult& result, FactList& facts) {
  const UpperAirStats& u = result.upper_air;
  input_facts(facts, "upper-air", result.upper_air_file, u.period, u.records);
  facts.add("upper-air input left after the record bound", yes_no(u.input_continues));
  facts.add("upper-air records with an invalid date", u.invalid_dates);
  facts.add("upper-air soundings written", u.soundings);
  facts.add("upper-air levels written", u.levels);
  facts.add("upper-air levels dropped for an invalid dew point", u.dropped_levels);
  facts.add("upper-air records ignored outside soundings", u.ignored_records);
  facts.add("upper-air records closing a sounding", u.closing_records);
  // The number of levels and the starting line belong to the discarded sounding, so they are shown
  // only when there is one.
  facts.add("upper-air open sounding discarded at the end",
            u.discarded ? "yes, " + count_of(u.discarded_levels, "level", "levels") +
                              " from line " + std::to_string(u.discarded_line)
                        : "no");
  for (std::size_t k = 0; k < kLevelItemCount; ++k) {
    if (static_cast<LevelItem>(k) == LevelItem::kDewPoint) continue;  // dropped, never replaced
    facts.add("upper-air replaced " + std::string(kLevelItemNames[k]), u.replaced[k]);
  }
  facts.add("upper-air wind direction missing for an invalid wind speed", u.direction_for_speed);
  facts.add("upper-air days with soundings", static_cast<std::int64_t>(u.days.size()));
  // Turns soundings per day into days per number of soundings: three days with 2, 2 and 1
  // soundings give one day with 1 and two days with 2. The map also puts the numbers in rising
  // order. Days without soundings are not in it unless `days` holds them with a count of 0.
  std::map<std::int64_t, std::int64_t> days_by_count;
  for (const auto& [day, count] : u.days) ++days_by_count[count];
  for (const auto& [count, days] : days_by_count) {
    facts.add("upper-air days with " + count_of(count, "sounding", "soundings"), days);
  }
  for (std::size_t hour = 0; hour < u.hours.size(); ++hour) {
    // Hours without soundings are left out, so a missing line here means zero.
    if (u.hours[hour] == 0) continue;
    facts.add("upper-air soundings at hour " + format_hour(static_cast<std::int32_t>(hour)),
              u.hours[hour]);
  }
  facts.add("upper-air soundings with an invalid date", u.undated_soundings);
  facts.add(
      "upper-air soundings with fewer than " + std::to_string(kShortSoundingLevels) + " levels",
      u.short_soundings);
  facts.list("upper-air short sounding", u.listed_short, u.short_soundings);
  facts.add("upper-air soundings whose pressure does not fall with height",
            u.non_monotonic_soundings);
  facts.list("upper-air non-monotonic sounding", u.listed_non_monotonic, u.non_monotonic_soundings);
  facts.add("upper-air soundings with a missing surface height", u.missing_surface_height);
  facts.add("upper-air first sounding surface pressure",
            u.first_surface_pressure ? tenths(*u.first_surface_pressure) + " hPa" : "none");
  facts.add("upper-air highest level written",
            u.top_height ? std::to_string(*u.top_height) + " m" : "none");
}

}  // namespace

// The hours of [begin, end) that also lie in the written period. `end` is exclusive while the
// period's last hour is inclusive, hence the + 1. For a period of hours 10 to 20, the range 0 to
// 15 gives 5 and the range 18 to 30 gives 3; ranges that do not meet the period give 0, never a
// negative number.
std::int64_t hours_within_period(const SurfaceStats& surface, std::int64_t begin,
                                 std::int64_t end) {
  if (!surface.period.seen) return 0;
  const std::int64_t from = std::max(begin, surface.period.first_hour);
  const std::int64_t to = std::min(end, surface.period.last_hour + 1);
  return to > from ? to - from : 0;
}

std::string format_share(std::int64_t valid, std::int64_t expected) {
  // With no hour expected there is no share to state, and the division is not reached.
  if (expected <= 0) return "-";
  return tenths(aermet::share_in_tenths(valid, expected)) + " %";
}

// Adds up the day counts by quarter in one pass. A new entry starts whenever the quarter differs
// from the last one, so `days` has to be in date order: a quarter met again after another would
// get a second entry.
std::vector<QuarterShare> quarter_shares(const SurfaceStats& surface) {
  std::vector<QuarterShare> shares;
  for (const DayCounts& counts : surface.days) {
    const std::int64_t day = counts.day;
    const std::int64_t quarter = quarter_of_day(day);
    if (shares.empty() || shares.back().quarter != quarter) {
      // The quarter runs from the first hour of its first day up to, but without, the first hour
      // of the next quarter. Clipping that range to the period makes `expected` smaller for the
      // quarters in which the period begins or ends.
      const std::int64_t begin = first_hour_ending_in(first_day_of_quarter(quarter));
      const std::int64_t end = first_hour_ending_in(first_day_of_quarter(quarter + 1));
      shares.push_back({quarter, hours_within_period(surface, begin, end), 0, 0, 0});
    }
    // The hours of this day that lie in the period. Each count is cut to it, so that a day counted
    // 25 times with room for 24 adds 24 and a quarter's share stays within its expected hours.
    const std::int64_t room =
        hours_within_period(surface, first_hour_ending_in(day), first_hour_ending_in(day + 1));
    QuarterShare& share = shares.back();
    share.temperature += std::min<std::int64_t>(counts.temperature, room);
    share.speed += std::min<std::int64_t>(counts.speed, room);
    share.direction += std::min<std::int64_t>(counts.direction, room);
  }
  return shares;
}

// The quarters from the first to the last hour of the period, both included, less those with an
// entry in quarter_shares. A period that spans 5 quarters with data in 4 of them gives 1. The
// subtraction relies on quarter numbers being consecutive and on each quarter having one entry.
std::int64_t empty_quarters(const SurfaceStats& surface) {
  if (!surface.period.seen) return 0;
  const std::int64_t first = quarter_of_day(day_ended_by(surface.period.first_hour));
  const std::int64_t last = quarter_of_day(day_ended_by(surface.period.last_hour));
  return (last - first + 1) - static_cast<std::int64_t>(quarter_shares(surface).size());
}

namespace {

// Provenance and station are optional, and a null pointer leaves out their lines. Provenance is
// tested twice because its file sizes and digests come after the release and the station.
void provenance_facts(const CheckResult& result, FactList& facts) {
  if (const Provenance* p = result.provenance; p != nullptr) {
    facts.add("program", p->program);
    facts.add("checked at", p->checked_at);
  }
  facts.add("AERMET release judged for", std::string(aermet::release_name(result.release)));
  if (const StationCheck* station = result.station; station != nullptr) {
    for (const StationValue& value : station->values) {
      facts.add("station " + value.name + " typed", "'" + value.typed + "'");
      // `used` is empty when the converter would stop on the argument; its error text then takes
      // the place of the number.
      facts.add("station " + value.name + " used by the converter",
                value.used ? format_station_value(*value.used) : "none: " + value.failure);
    }
  }
  if (const Provenance* p = result.provenance; p != nullptr) {
    facts.add("surface file size", std::to_string(p->surface.bytes) + " bytes");
    facts.add("surface file sha256", p->surface.sha256);
    facts.add("upper-air file size", std::to_string(p->upper_air.bytes) + " bytes");
    facts.add("upper-air file sha256", p->upper_air.sha256);
  }
}

// The lines of one kind that do not fit the layout, under a column ruler.
void shape_facts(const char* input, const ShapeStats* shape, FactList& facts) {
  if (shape == nullptr) return;
  const std::string prefix = std::string(input) + " ";
  facts.add(prefix + "lines", shape->lines);
  facts.add(prefix + "byte-order mark", yes_no(shape->byte_order_mark));
  // This table sets the order of the output, which is not that of the enum. A new ShapeKind
  // appears in the summary only once it has an entry here.
  static constexpr std::pair<ShapeKind, const char*> kKinds[] = {
      {ShapeKind::kSeparator, "lines with a comma, semicolon or tab"},
      {ShapeKind::kControl, "lines with a control byte"},
      {ShapeKind::kShort, "lines shorter than the layout"},
      {ShapeKind::kLong, "lines longer than the layout"},
      {ShapeKind::kMisaligned, "lines with a misaligned number"},
      {ShapeKind::kBlank, "blank lines"},
  };
  // The ruler is written once for each input, ahead of the first listed line of any kind, and not
  // at all when no line is listed.
  bool ruler = false;
  for (const auto& [kind, name] : kKinds) {
    // The count covers all lines of the kind, while the lines below it are only the first few that
    // were kept. A line noted for two kinds is listed under both.
    facts.add(prefix + name, shape->count(kind));
    for (const ShapeLine& line : shape->lines_of(kind)) {
      if (!ruler) {
        const auto [tens, ones] = column_ruler(shape->width);
        facts.add(prefix + "ruler", "            " + tens);
        facts.add(prefix + "ruler", "            " + ones);
        ruler = true;
      }
      std::string number = std::to_string(line.line);
      // Pads the number to ten characters so that the texts of the listed lines start at the same
      // place: "57" gets 8 blanks. The size test comes first because the subtraction is unsigned
      // and would wrap for a longer number.
      number.insert(0, number.size() < 10 ? 10 - number.size() : 0, ' ');
      facts.add(prefix + "line", number + ": " + line.text);
    }
  }
}

}  // namespace

std::vector<Fact> summary_facts(const CheckResult& result) {
  FactList facts;
  provenance_facts(result, facts);
  shape_facts("surface", result.surface_shape, facts);
  shape_facts("upper-air", result.upper_air_shape, facts);
  surface_facts(result, facts);
  upper_air_facts(result, facts);
  return facts.take();
}

namespace {

// Both languages are filled from the same facts, so their figures cannot differ.
Note note_of(NoteKind kind, LineCode id, Facts facts = {}) {
  return {kind, line_text(id, Language::kEnglish, facts), line_text(id, Language::kChinese, facts)};
}

}  // namespace

// Most notes are given for every result; those on lost precipitation and on the release's files
// only when they apply. The first-sounding note comes in one of two forms.
std::vector<Note> downstream_notes(const CheckResult& result) {
  const UpperAirStats& u = result.upper_air;
  std::vector<Note> notes;
  notes.push_back(note_of(NoteKind::kTimeZones, LineCode::kNoteTimeZones));
  notes.push_back(note_of(NoteKind::kSoundingTop, LineCode::kNoteSoundingTop,
                          {{"height", std::int64_t{kSoundingHeightBound}},
                           {"pressure", static_cast<std::int64_t>(kSoundingPressureBound)}}));
  // The branch below dereferences the pressure, so its absence has to be handled first.
  if (!u.first_surface_pressure) {
    notes.push_back(note_of(NoteKind::kFirstSounding, LineCode::kNoteNoSounding));
  } else {
    // The rule is asked for release k16216, whichever release the result is judged for. No refusal
    // means the sounding is recognised, and the text receives that as 1 or 0.
    const bool recognised =
        !aermet::first_sounding_refusal(aermet::AermetRelease::k16216, u.first_surface_pressure)
             .has_value();
    notes.push_back(note_of(NoteKind::kFirstSounding, LineCode::kNoteFirstSounding,
                            {{"pressure", Tenths{*u.first_surface_pressure}},
                             {"recognised", std::int64_t{recognised}}}));
  }
  notes.push_back(note_of(NoteKind::kPrecipitationUnit, LineCode::kNotePrecipitationUnit));
  if (const SurfaceStats& s = result.surface; s.precipitation_lost > 0) {
    // Precipitation is screened in thousandths; the smallest amount lost, in tenths.
    constexpr std::int64_t kLowestLost = (std::int64_t{kHighestPrecipitation} + 1) / 100;
    notes.push_back(note_of(NoteKind::kPrecipitationLost, LineCode::kNotePrecipitationLost,
                            {{"n", s.precipitation_lost},
                             {"lowest", Tenths{kLowestLost}},
                             {"first", describe(s.listed_precipitation_lost.front())}}));
  }
  if (!aermet::reads_converter_files(result.release)) {
    notes.push_back(note_of(NoteKind::kReleaseFiles, LineCode::kNoteReleaseFiles,
                            {{"release", std::string(aermet::release_name(result.release))}}));
  }
  notes.push_back(note_of(NoteKind::kAsosLetter, LineCode::kNoteAsosLetter,
                          {{"letter", std::string(SurfaceLine2::kLetter)}}));
  notes.push_back(note_of(NoteKind::kSurfaceHeight, LineCode::kNoteSurfaceHeight,
                          {{"n", u.missing_surface_height}}));
  return notes;
}

// The order of the lines is fixed: facts, notes, reasons, then the result as the last line.
std::string summary_text(const CheckResult& result, const Assessment& assessment) {
  std::string out;
  // Values may quote an input's bytes or name its file: their control bytes are shown escaped.
  const auto line = [&out](std::string_view label, std::string_view text) {
    // The label is written as it is and only the text is escaped, so bytes taken from an input
    // belong in the value of a fact and not in its key.
    out += label;
    append_visible(out, text);
    out += '\n';
  };
  for (const Fact& fact : summary_facts(result)) line(fact.key + ": ", fact.value);
  for (const Note& note : downstream_notes(result)) {
    // The notes do not pass through `line`, so each language is escaped here before it goes into
    // the template; the reasons below are treated the same way.
    out += summary_lines(
        LineCode::kSummaryNote,
        {{"text", Bilingual{visible_text(note.english), visible_text(note.chinese)}}});
  }
  for (const Reason& reason : assessment.reasons) {
    const std::string head =
        std::string(severity_name(reason.severity())) + ' ' + std::string(reason.code()) + ' ';
    out +=
        summary_lines(LineCode::kSummaryReason,
                      {{"head", head},
                       {"text", Bilingual{visible_text(reason_text(reason, Language::kEnglish)),
                                          visible_text(reason_text(reason, Language::kChinese))}}});
  }
  line("result: ", verdict_name(assessment.verdict));
  return out;
}

}  // namespace korvadelin::qa
