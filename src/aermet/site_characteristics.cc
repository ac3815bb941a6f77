/*
 * Reads a site file into a table of surface values by period and sector, and holds the sector and
 * value rules that the sector file's reader shares. read_site_table first sorts the lines by
 * keyword, then settles the frequency and sector count, then the sectors, then the values, since
 * each step sets the index limits of the next. check_sectors runs the geometric checks, from
 * single sectors to the whole circle to the order of numbering. Faults leave through `fail`, which
 * throws, so a returned table is complete. Helpers turn annual sectors or a seasonal table into
 * the same layout.
 */
#include "aermet/site_characteristics.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "aermet/console_lines.h"
#include "aermet/control_files.h"
#include "aermet/output_files.h"
#include "aermet/words.h"
#include "qa/lines.h"

namespace korvadelin::aermet {
namespace {

constexpr double kFullCircle = 360.0;
constexpr int kMonths = 12;
constexpr int kSeasons = 4;
constexpr std::size_t kFreqSectFields = 3;
constexpr std::size_t kSectorFields = 4;
constexpr std::size_t kSiteCharFields = 6;

// The ranges AERMET accepts on a SITE_CHAR line. 11059 and 16216 refuse an albedo or a Bowen
// ratio of 0 or below; 24142 takes an albedo of 0 and a negative Bowen ratio, and calls one
// beyond 10 suspect. Both refuse a roughness of 0; 24142 raises one below 0.0001 to 0.0001.
constexpr NumberRange kDirection{"direction", 0.0, kFullCircle, RangeUnit::kDegrees};
// Narrower than kBowenRange for the releases before 24142; a ratio of exactly 0 is refused by
// site_refusal.
constexpr NumberRange kOlderBowen{"Bowen ratio", 0.0, 10.0, RangeUnit::kNone};
// Serves as the tolerance, in degrees, when check_circle compares joins and the sum of widths, so
// that rounding in decimal bounds is not taken for a gap.
constexpr double kSmallestPositive = 1e-9;

// The words are views into the text given to read_site_table, so a Line must not outlive that
// text. Numbers start at 1.
struct Line {
  std::size_t number = 0;
  std::vector<std::string_view> words;
};

// The file that sectors come from, and the line that names a fault of it (a site file's or a
// sector file's).
struct SectorSource {
  // Held by reference: the path must outlive the SectorSource, which is why one is made only for
  // the length of a call.
  const std::string& path;
  qa::LineCode fault;
};

[[noreturn]] void fail(const SectorSource& file, std::size_t line, const qa::Bilingual& what) {
  throw AermetError{both_languages(
      file.fault,
      {{"path", file.path}, {"line", static_cast<std::int64_t>(line)}, {"error", what}})};
}

[[noreturn]] void fail(const std::string& path, std::size_t line, const qa::Bilingual& what) {
  fail(SectorSource{path, qa::LineCode::kSiteFault}, line, what);
}

// `field` counts the keyword as word 0. The words are indexed without a check, so the line's word
// count must have been verified first, as read_site_table does.
double number(const Line& line, std::size_t field, const NumberRange& range,
              const std::string& path) {
  qa::Bilingual error;
  const std::optional<double> value = number_in_range(range, line.words[field], error);
  if (!value) fail(path, line.number, error);
  return *value;
}

// What a number on a line counts, as the words of kSiteIndexRange choose it.
enum class Counted : std::int64_t { kSectorCount, kSector, kPeriod };

// Reads a whole number from 1 to `highest`. The word is parsed as a decimal and then tested, so
// 2.5 fails against its truncated value 2, and the cast to int happens only after the range is
// known to hold.
int index_of(const Line& line, std::size_t field, int highest, Counted what,
             const std::string& path) {
  const std::optional<double> value = parse_plain_decimal(line.words[field]);
  if (!value || *value != std::trunc(*value) || *value < 1 || *value > highest) {
    fail(path, line.number,
         qa::phrase(qa::LineCode::kSiteIndexRange, {{"what", static_cast<std::int64_t>(what)},
                                                    {"text", std::string(line.words[field])},
                                                    {"highest", std::int64_t{highest}}}));
  }
  return static_cast<int>(*value);
}

// The width of a sector in degrees, across north when its end is below its start.
double width(const SectorBounds& s) {
  // From 350 to 10 gives 10 + 360 - 350 = 20. Equal bounds would give 360, a full circle, so
  // check_sectors refuses sectors without width before this is used.
  return s.end > s.start ? s.end - s.start : s.end + kFullCircle - s.start;
}

// The sectors, taken in turn from the one that starts lowest, must each end where the next
// starts and come round to the first.
void check_circle(const std::vector<SectorBounds>& sectors, const std::vector<std::size_t>& lines,
                  const SectorSource& file) {
  // Indices are sorted instead of the sectors, so that a fault still names the sector by its own
  // number and its own line. At least one sector is needed, as order[0] is read below; both
  // callers see to that.
  std::vector<std::size_t> order(sectors.size());
  for (std::size_t n = 0; n < order.size(); ++n) order[n] = n;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return sectors[a].start < sectors[b].start; });
  double covered = 0.0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const SectorBounds& s = sectors[order[k]];
    // The modulo makes the last sector's neighbour the first one. A lone sector is its own
    // neighbour.
    const SectorBounds& next = sectors[order[(k + 1) % order.size()]];
    covered += width(s);
    // Reduces 360 to 0, so that a sector ending at 360 joins one starting at 0.
    const double end = std::fmod(s.end, kFullCircle);
    if (std::fabs(end - std::fmod(next.start, kFullCircle)) > kSmallestPositive) {
      fail(file, lines[order[k]],
           qa::phrase(qa::LineCode::kSectorJoin,
                      {{"sector", static_cast<std::int64_t>(order[k] + 1)},
                       {"end", number_text(s.end)},
                       {"next", number_text(next.start)},
                       {"gap", std::int64_t{end < next.start}}}));
    }
  }
  // Matching joins are not enough: two sectors that both run from 0 to 360 join each other, yet
  // their widths add up to 720.
  if (std::fabs(covered - kFullCircle) > kSmallestPositive) {
    fail(file, lines[order[0]],
         qa::phrase(qa::LineCode::kSectorCover, {{"degrees", number_text(covered)}}));
  }
}

// 11059 and 16216 take the sectors by number: each must end where the next starts (within 0.01
// degree), and the first start at 0 with the last ending at 360, or start where the last ends
// short of 360 (METPREP E15).
void check_numbered_order(const std::vector<SectorBounds>& sectors,
                          const std::vector<std::size_t>& lines, const SectorSource& file,
                          Release release) {
  constexpr double kJoinTolerance = 0.01;
  const std::string name(release_name(release));
  const auto last_number = static_cast<std::int64_t>(sectors.size());
  const SectorBounds& first = sectors.front();
  const SectorBounds& last = sectors.back();
  // A first sector from 30 to 120 is taken if the last one ends at 30. A start of 360 matched by
  // an end of 360 is still refused.
  if (first.start != 0.0 && (first.start != last.end || last.end == kFullCircle)) {
    fail(file, lines.front(),
         qa::phrase(
             qa::LineCode::kSectorFirstStart,
             {{"start", number_text(first.start)}, {"last", last_number}, {"release", name}}));
  }
  // Ends are compared as written: a last sector from 270 to 0 passes check_circle but is refused
  // here, because it must say 360.
  if (first.start == 0.0 && last.end != kFullCircle) {
    fail(file, lines.back(),
         qa::phrase(qa::LineCode::kSectorLastEnd,
                    {{"last", last_number}, {"end", number_text(last.end)}, {"release", name}}));
  }
  // Compared without reducing by 360, so north may be met only between the last sector and the
  // first. Sectors 180 to 360 and 0 to 180, in that order, pass the start test above but fail
  // here, as 360 and 0 differ.
  for (std::size_t n = 0; n + 1 < sectors.size(); ++n) {
    if (std::fabs(sectors[n].end - sectors[n + 1].start) > kJoinTolerance) {
      fail(file, lines[n + 1],
           qa::phrase(qa::LineCode::kSectorOrder, {{"sector", static_cast<std::int64_t>(n + 2)},
                                                   {"start", number_text(sectors[n + 1].start)},
                                                   {"previous", static_cast<std::int64_t>(n + 1)},
                                                   {"end", number_text(sectors[n].end)},
                                                   {"release", name}}));
    }
  }
}

// The words are taken at their places on a SITE_CHAR line, after the keyword, the period and the
// sector. Ranges are checked one value at a time; the release's rule on zero and negative values
// needs all three and comes last.
SiteCharacteristics site_values(const Line& line, Release release, const std::string& path) {
  const bool older = release != Release::k24142;
  SiteCharacteristics site;
  site.albedo = number(line, 3, kAlbedoRange, path);
  site.bowen = number(line, 4, older ? kOlderBowen : kBowenRange, path);
  site.roughness = number(line, 5, kRoughnessRange, path);
  if (const std::optional<qa::Bilingual> refusal = site_refusal(site, release)) {
    fail(path, line.number, *refusal);
  }
  return site;
}

}  // namespace

// `lines` runs parallel to `sectors` and gives the line to name for each. Both must be non-empty
// and of equal length. Returns only if the sectors pass; otherwise the throw uses `fault` to word
// the message for the kind of file being read.
void check_sectors(const std::vector<SectorBounds>& sectors, const std::vector<std::size_t>& lines,
                   const std::string& path, Release release, qa::LineCode fault) {
  const SectorSource file{path, fault};
  for (std::size_t n = 0; n < sectors.size(); ++n) {
    // Bounds that coincide on the circle, such as 90 to 90 or 360 to 0, are refused; only 0 to 360
    // stands for the whole circle. Without this test a lone 90 to 90 would pass check_circle with
    // a width of 360.
    if (std::fmod(sectors[n].start, kFullCircle) == std::fmod(sectors[n].end, kFullCircle) &&
        !(sectors[n].start == 0.0 && sectors[n].end == kFullCircle)) {
      fail(file, lines[n],
           qa::phrase(qa::LineCode::kSectorNoWidth, {{"sector", static_cast<std::int64_t>(n + 1)},
                                                     {"at", number_text(sectors[n].start)}}));
    }
  }
  check_circle(sectors, lines, file);
  if (release != Release::k24142) check_numbered_order(sectors, lines, file, release);
}

// Returns nullopt when the values are acceptable. If both the albedo and the Bowen ratio are at
// fault, the message is about the albedo.
std::optional<qa::Bilingual> site_refusal(const SiteCharacteristics& site, Release release) {
  if (release == Release::k24142 || (site.albedo > 0.0 && site.bowen > 0.0)) return std::nullopt;
  return qa::phrase(qa::LineCode::kSiteValueRule,
                    {{"albedo", std::int64_t{site.albedo <= 0.0}},
                     {"release", std::string(release_name(release))}});
}

int period_count(Periods periods) {
  return periods == Periods::kAnnual ? 1 : periods == Periods::kSeasonal ? kSeasons : kMonths;
}

std::string_view period_keyword(Periods periods) {
  return periods == Periods::kAnnual     ? "ANNUAL"
         : periods == Periods::kSeasonal ? "SEASONAL"
                                         : "MONTHLY";
}

// Period and sector count from 1, and the values lie period by period. With 4 sectors, period 2
// and sector 3 give index 1 * 4 + 2 = 6. Nothing is range-checked, so the caller must stay within
// the table.
const SiteCharacteristics& SiteTable::at(int period, int sector) const {
  return values[static_cast<std::size_t>(period - 1) * sectors.size() +
                static_cast<std::size_t>(sector - 1)];
}

int season_of_month(int month, bool southern) {
  // December to February is season 1 in the north and season 3 in the south.
  const int northern = month == kMonths ? 1 : (month / 3) + 1;
  // Shifts by two seasons, wrapping from 4 to 1: July is season 3 in the north and (3 + 1) % 4 + 1
  // = 1 in the south.
  return southern ? (northern + 1) % kSeasons + 1 : northern;
}

SiteTable annual_table(const std::vector<Sector>& sectors) {
  SiteTable table;
  for (const Sector& sector : sectors) {
    table.sectors.push_back({sector.start, sector.end});
    table.values.push_back(sector.site);
  }
  return table;
}

bool maps_seasons_by_hemisphere(Release release) { return release == Release::k24142; }

// Repeats each season's row for its months. `seasonal` must hold all four seasons, and the values
// are pushed month by month, then sector by sector, because SiteTable::at counts on that order. In
// the south, January takes the row of season 3.
SiteTable seasons_as_months(const SiteTable& seasonal, bool southern) {
  SiteTable monthly;
  monthly.periods = Periods::kMonthly;
  monthly.sectors = seasonal.sectors;
  for (int month = 1; month <= kMonths; ++month) {
    const int season = season_of_month(month, southern);
    for (std::size_t s = 1; s <= seasonal.sectors.size(); ++s) {
      monthly.values.push_back(seasonal.at(season, static_cast<int>(s)));
    }
  }
  return monthly;
}

SiteTable read_site_table(std::string_view text, const std::string& path, Release release) {
  std::optional<Line> freq_sect;
  std::vector<Line> sector_lines;
  std::vector<Line> char_lines;
  std::size_t line_number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    Line line{++line_number, words_of(text.substr(0, end))};
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.words.empty() || line.words.front().starts_with("**")) continue;
    const std::string_view keyword = line.words.front();
    // The expected counts include the keyword itself, and 0 marks an unknown one. The message
    // below subtracts 1 from both figures so that it speaks only of the fields after the keyword.
    const std::size_t fields = keyword == "FREQ_SECT"   ? kFreqSectFields
                               : keyword == "SECTOR"    ? kSectorFields
                               : keyword == "SITE_CHAR" ? kSiteCharFields
                                                        : 0;
    if (fields == 0) {
      fail(path, line.number,
           qa::phrase(qa::LineCode::kSiteNotKeyword, {{"keyword", std::string(keyword)}}));
    }
    if (line.words.size() != fields) {
      fail(path, line.number,
           qa::phrase(qa::LineCode::kSiteFieldCount,
                      {{"keyword", std::string(keyword)},
                       {"wanted", static_cast<std::int64_t>(fields - 1)},
                       {"count", static_cast<std::int64_t>(line.words.size() - 1)}}));
    }
    // FREQ_SECT must come first and only once. After it, SECTOR and SITE_CHAR lines may be mixed
    // freely, since they are only collected here and judged when the whole text has been read.
    if (keyword == "FREQ_SECT") {
      if (freq_sect) fail(path, line.number, qa::phrase(qa::LineCode::kSiteSecondFreqSect));
      freq_sect = line;
    } else if (!freq_sect) {
      fail(path, line.number,
           qa::phrase(qa::LineCode::kSiteBeforeFreqSect, {{"keyword", std::string(keyword)}}));
    } else {
      (keyword == "SECTOR" ? sector_lines : char_lines).push_back(line);
    }
  }
  if (!freq_sect) fail(path, 0, qa::phrase(qa::LineCode::kSiteNoFreqSect));

  SiteTable table;
  const std::string_view frequency = freq_sect->words[1];
  if (frequency == "ANNUAL") {
    table.periods = Periods::kAnnual;
  } else if (frequency == "SEASONAL") {
    table.periods = Periods::kSeasonal;
  } else if (frequency == "MONTHLY") {
    table.periods = Periods::kMonthly;
  } else {
    fail(path, freq_sect->number,
         qa::phrase(qa::LineCode::kSiteNotFrequency, {{"text", std::string(frequency)}}));
  }
  const int sector_count =
      index_of(*freq_sect, 2, static_cast<int>(kSectorBound), Counted::kSectorCount, path);
  table.sectors.resize(static_cast<std::size_t>(sector_count));
  std::vector<std::size_t> defined(table.sectors.size(), 0);  // the line of each SECTOR
  for (const Line& line : sector_lines) {
    const int s = index_of(line, 1, sector_count, Counted::kSector, path);
    // Zero means not yet defined, which is unambiguous because line numbers start at 1.
    std::size_t& at = defined[static_cast<std::size_t>(s - 1)];
    if (at != 0) {
      fail(path, line.number,
           qa::phrase(qa::LineCode::kSiteSectorTwice, {{"sector", std::int64_t{s}}}));
    }
    at = line.number;
    table.sectors[static_cast<std::size_t>(s - 1)] = {number(line, 2, kDirection, path),
                                                      number(line, 3, kDirection, path)};
  }
  // Must come before check_sectors, which would otherwise judge bounds that no line gave. The
  // FREQ_SECT line is named, as it set the count that was not met.
  for (std::size_t s = 0; s < defined.size(); ++s) {
    if (defined[s] == 0) {
      fail(path, freq_sect->number,
           qa::phrase(qa::LineCode::kSiteNoSectorLine,
                      {{"sector", static_cast<std::int64_t>(s + 1)}}));
    }
  }
  check_sectors(table.sectors, defined, path, release, qa::LineCode::kSiteFault);

  const int periods = period_count(table.periods);
  table.values.resize(static_cast<std::size_t>(periods * sector_count));
  // Tracks presence separately, since a value in the table cannot show whether it was read or
  // merely default-made.
  std::vector<bool> given(table.values.size(), false);
  for (const Line& line : char_lines) {
    const int p = index_of(line, 1, periods, Counted::kPeriod, path);
    const int s = index_of(line, 2, sector_count, Counted::kSector, path);
    const std::size_t at = static_cast<std::size_t>((p - 1) * sector_count + s - 1);
    if (given[at]) {
      fail(path, line.number,
           qa::phrase(qa::LineCode::kSiteGivenTwice,
                      {{"period", std::int64_t{p}}, {"sector", std::int64_t{s}}}));
    }
    given[at] = true;
    table.values[at] = site_values(line, release, path);
  }
  for (std::size_t at = 0; at < given.size(); ++at) {
    if (given[at]) continue;
    // Undoes the index made above: with 4 sectors, index 6 is period 6 / 4 + 1 = 2 and sector 6 %
    // 4 + 1 = 3.
    const std::size_t p = at / static_cast<std::size_t>(sector_count) + 1;
    const std::size_t s = at % static_cast<std::size_t>(sector_count) + 1;
    const std::int64_t kind = table.periods == Periods::kMonthly    ? 2
                              : table.periods == Periods::kSeasonal ? 1
                                                                    : 0;
    fail(path, freq_sect->number,
         qa::phrase(qa::LineCode::kSiteNoSiteChar, {{"kind", kind},
                                                    {"period", static_cast<std::int64_t>(p)},
                                                    {"sector", static_cast<std::int64_t>(s)}}));
  }
  return table;
}

}  // namespace korvadelin::aermet
