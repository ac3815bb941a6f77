/*
 * Counts what becomes of each upper-air record and gathers audit rows for values that were
 * replaced and levels that were left out. add() takes the assembler's outcome for a record and
 * passes it to the note methods; what belongs to a sounding waits in pending_. close_sounding()
 * moves it into stats_ and the audit log once the sounding is complete, while finish() throws it
 * away if the sounding never closed. add() must therefore follow the assembler record by record,
 * and finish() must come after the last one.
 */
#include "qa/upperair_check.h"

#include <algorithm>

namespace korvadelin::qa {
namespace {

constexpr std::size_t kFirstLevelField = 5;  // the pressure's field in an upper-air record

std::size_t index_of(LevelItem item) { return static_cast<std::size_t>(item); }

std::string read_value(const UpperAirRecord& record, LevelItem item) {
  switch (item) {
    case LevelItem::kPressure:
      return show_read(record.pressure);
    case LevelItem::kHeight:
      return show_read(record.height);
    case LevelItem::kTemperature:
      return show_read(record.temperature);
    case LevelItem::kDewPoint:
      return show_read(record.dew_point);
    case LevelItem::kDirection:
      return show_read(record.direction);
    case LevelItem::kSpeed:
      return show_read(record.speed);
  }
  return {};
}

// The array must keep the order of LevelItem, whose value is the index into it.
std::int32_t level_value(const Level& level, LevelItem item) {
  const std::array<std::int32_t, kLevelItemCount> values{level.pressure,    level.height,
                                                         level.temperature, level.dew_point,
                                                         level.direction,   level.speed};
  return values[index_of(item)];
}

ListedSounding listed(const DateHour& date, std::int64_t line, std::size_t levels) {
  return {date, line, static_cast<std::int64_t>(levels)};
}

}  // namespace

// Each level is compared with the last one that had both values, so a coded level between two
// others does not hide a break. Equal pressures or heights count as a break; an empty or
// single-level sounding passes.
bool pressure_falls_with_height(std::span<const Level> levels) {
  const Level* previous = nullptr;
  for (const Level& level : levels) {
    if (level.pressure == kInvalidLevelValue || level.height == kInvalidLevelValue) continue;
    if (previous != nullptr &&
        (level.pressure >= previous->pressure || level.height <= previous->height)) {
      return false;
    }
    previous = &level;
  }
  return true;
}

UpperAirCheck::UpperAirCheck(std::string file, AuditLog* audit, bool audit_outside)
    : file_(std::move(file)), audit_(audit), audit_outside_(audit_outside) {}

// Appends to the caller's buffer and not to the log, so that rows of an open sounding can still be
// thrown away.
void UpperAirCheck::audit_row(std::string& out, const UpperAirRecord& record,
                              const TracedRecord& traced, LevelItem item, std::string_view written,
                              std::string_view reason) const {
  if (audit_ == nullptr) return;
  const std::string read = read_value(record, item);
  append_csv_row(out, {file_, traced.line, record.when, kLevelItemNames[index_of(item)],
                       traced.field(kFirstLevelField + index_of(item)), read, written, reason});
}

void UpperAirCheck::add(const UpperAirRecord& record, const TracedRecord& traced,
                        SoundingAssembler::Outcome outcome, const SoundingAssembler& assembler) {
  ++stats_.records;
  const DateHour& when = record.when;
  if (is_valid(when)) {
    stats_.period.extend(when);
  } else {
    ++stats_.invalid_dates;
  }

  // With no sounding open, every record the assembler does not ignore opens one.
  if (!open_ && !pending_.started && outcome != SoundingAssembler::Outcome::kIgnored) {
    // The started flag keeps the line of the first accepted record even when its level is dropped
    // and no sounding is open yet; later records leave it alone.
    pending_.started = true;
    pending_.line = traced.line;
  }
  // Copied after the test above, which needs the state before this record. finish() is given no
  // assembler and works from these copies.
  open_ = assembler.sounding_open();
  open_levels_ = assembler.levels().size();
  open_date_ = assembler.date();
  switch (outcome) {
    case SoundingAssembler::Outcome::kIgnored:
      // Levels dropped before any was stored belong to no sounding: they count now.
      commit_pending();
      ++stats_.ignored_records;
      note_outside(record, traced);
      break;
    case SoundingAssembler::Outcome::kCloses:
      // The sounding goes first, so that its audit rows stand before the row of the record that
      // closed it.
      close_sounding(assembler);
      ++stats_.closing_records;
      note_outside(record, traced);
      break;
    case SoundingAssembler::Outcome::kStored:
      note_time(record);
      note_level(record, traced, assembler);
      break;
    case SoundingAssembler::Outcome::kDropped:
      note_time(record);
      note_dropped(record, traced);
      break;
  }
}

void UpperAirCheck::note_level(const UpperAirRecord& record, const TracedRecord& traced,
                               const SoundingAssembler& assembler) {
  // A stored record is the assembler's newest level, and the screening read here belongs to that
  // same record.
  const Level& level = assembler.levels().back();
  const LevelScreening& how = assembler.screening();
  for (std::size_t k = 0; k < kLevelItemCount; ++k) {
    const auto item = static_cast<LevelItem>(k);
    if (how[item] == Screening::kKept) continue;
    std::string_view reason = kReasonOutOfRange;
    // A direction lost only because of its speed is counted apart and does not enter replaced,
    // which would otherwise suggest a bad direction in the input.
    if (how[item] == Screening::kSpeedInvalid) {
      reason = kReasonSpeedInvalid;
      ++pending_.direction_for_speed;
    } else {
      ++pending_.replaced[k];
    }
    audit_row(pending_.rows, record, traced, item, show_read(level_value(level, item)), reason);
  }
}

void UpperAirCheck::note_time(const UpperAirRecord& record) {
  const DateHour& when = record.when;
  BlockTimes& times = pending_.times;
  if (!pending_.started_times) {
    pending_.started_times = true;
    times.first = when;
    times.last = when;
  } else if (!(when == times.last)) {
    // The flag stays set even if a later level returns to the first time: 00, 12, 00 ends mixed
    // with first and last both 00.
    times.mixed = true;
    times.last = when;
  }
}

void UpperAirCheck::note_dropped(const UpperAirRecord& record, const TracedRecord& traced) {
  ++pending_.dropped;
  audit_row(pending_.rows, record, traced, LevelItem::kDewPoint, "", kReasonDewPointDropped);
}

void UpperAirCheck::note_outside(const UpperAirRecord& record, const TracedRecord& traced) {
  if (audit_ == nullptr || !audit_outside_) return;
  // The bound that the record fails: the pressure (also when it is not a number), else the height.
  const LevelItem item = passes_sounding_test({.when = {}, .pressure = record.pressure}, true)
                             ? LevelItem::kHeight
                             : LevelItem::kPressure;
  // This row belongs to no sounding, so it goes straight to the log and not through pending_.
  row_.clear();
  audit_row(row_, record, traced, item, "", kReasonOutsideSounding);
  audit_->add_rows(row_);
}

// Ends with an empty pending_, so a second call adds nothing and the next sounding starts from
// zero.
void UpperAirCheck::commit_pending() {
  for (std::size_t k = 0; k < kLevelItemCount; ++k) stats_.replaced[k] += pending_.replaced[k];
  stats_.direction_for_speed += pending_.direction_for_speed;
  stats_.dropped_levels += pending_.dropped;
  if (audit_ != nullptr) audit_->add_rows(pending_.rows);
  pending_ = Pending{};
}

void UpperAirCheck::close_sounding(const SoundingAssembler& assembler) {
  const std::span<const Level> levels = assembler.levels();
  const DateHour& date = assembler.date();
  // Copied because commit_pending() below clears pending_, and the lists further down still need
  // the line. The mixed times are read before that call for the same reason.
  const std::int64_t line = pending_.line;
  if (pending_.times.mixed) {
    ++stats_.mixed_time_blocks;
    if (stats_.listed_mixed_times.size() < kListedEvents) {
      // The sounding is not counted yet, hence the + 1: the first one written has number 1.
      stats_.listed_mixed_times.push_back(
          {stats_.soundings + 1, line, pending_.times, static_cast<std::int64_t>(levels.size())});
    }
  }
  commit_pending();
  ++stats_.soundings;
  stats_.levels += static_cast<std::int64_t>(levels.size());

  // Relies on a closed sounding having at least one level.
  if (!stats_.first_surface_pressure) stats_.first_surface_pressure = levels.front().pressure;
  if (levels.front().height == kInvalidLevelValue) ++stats_.missing_surface_height;
  for (const Level& level : levels) {
    if (level.height == kInvalidLevelValue) continue;
    // Starting from the first valid height and not from 0 keeps a top below sea level correct.
    stats_.top_height = std::max(stats_.top_height.value_or(level.height), level.height);
  }
  // With a bound of 5, four levels are short and five are not.
  if (levels.size() < kShortSoundingLevels) {
    ++stats_.short_soundings;
    if (stats_.listed_short.size() < kListedEvents) {
      stats_.listed_short.push_back(listed(date, line, levels.size()));
    }
  }
  if (!pressure_falls_with_height(levels)) {
    ++stats_.non_monotonic_soundings;
    if (stats_.listed_non_monotonic.size() < kListedEvents) {
      stats_.listed_non_monotonic.push_back(listed(date, line, levels.size()));
    }
  }

  if (is_valid(date)) {
    // Day and hour are both taken from this one number, so the two tallies agree.
    const std::int64_t hour = hour_number(date);
    ++stats_.days[day_of_hour(hour)];
    ++stats_.hours[static_cast<std::size_t>(date_hour_of(hour).hour)];
  } else {
    ++stats_.undated_soundings;
  }
  if (stats_.profiles.size() < kProfileSoundings) {
    stats_.profiles.push_back({date, line, {levels.begin(), levels.end()}});
  }
}

void UpperAirCheck::finish() {
  // With no sounding open, pending_ can hold only levels dropped before any was stored, and these
  // count.
  if (!open_) {
    commit_pending();
    return;
  }
  // The open sounding adds nothing to the totals of soundings, levels, dropped levels or replaced
  // values. Only the discarded fields and a single audit row tell of it, and its gathered rows go
  // with pending_.
  stats_.discarded = true;
  stats_.discarded_levels = static_cast<std::int64_t>(open_levels_);
  stats_.discarded_line = pending_.line;
  stats_.discarded_times = pending_.times;
  if (audit_ != nullptr) {
    const std::string levels = std::to_string(stats_.discarded_levels) + " levels";
    audit_->add({file_, pending_.line, open_date_, "sounding", "", levels, "", kReasonOpenAtEnd});
  }
  pending_ = Pending{};
}

}  // namespace korvadelin::qa
