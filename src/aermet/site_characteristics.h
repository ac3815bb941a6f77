// The site characteristics of METPREP: the wind sectors and, for each period of the year (the
// whole year, four seasons or twelve months), the albedo, Bowen ratio and roughness of each
// sector. They come from --albedo, --bowen and --roughness, from a sector file, or from a file in
// AERMET's own keywords (FREQ_SECT, SECTOR, SITE_CHAR), as AERSURFACE writes them and as modellers
// keep them by hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aermet/options.h"
#include "qa/lines.h"
#include "qa/reason.h"

namespace korvadelin::aermet {

// AERMET takes at most twelve sectors.
inline constexpr std::size_t kSectorBound = 12;

enum class Periods { kAnnual, kSeasonal, kMonthly };

int period_count(Periods periods);
std::string_view period_keyword(Periods periods);  // "ANNUAL", "SEASONAL", "MONTHLY"

struct SectorBounds {
  double start = 0.0;  // degrees clockwise from north; a sector may run across north
  double end = 0.0;
};

struct SiteTable {
  Periods periods = Periods::kAnnual;
  std::vector<SectorBounds> sectors;
  // Period by period, each with a value per sector: period p (from 1), sector s (from 1) is
  // values[(p - 1) * sectors.size() + s - 1].
  std::vector<SiteCharacteristics> values;

  const SiteCharacteristics& at(int period, int sector) const;
};

// One period and the given sectors, each with its own characteristics.
struct Sector;
SiteTable annual_table(const std::vector<Sector>& sectors);

// The seasons as AERMET numbers them: 1 winter, 2 spring, 3 summer, 4 autumn; winter is December
// to February in the north and June to August in the south.
int season_of_month(int month, bool southern);

// Reads a file of FREQ_SECT, SECTOR and SITE_CHAR lines (blank lines and lines starting with
// "**" are passed over) and checks it against what `release` accepts: the sectors cover 0 to 360
// degrees without gap or overlap, every period has one row for every sector, and each value lies
// in the release's range. Throws AermetError naming the file and line of the first fault.
SiteTable read_site_table(std::string_view text, const std::string& path, Release release);

// Checks that `sectors` cover 0 to 360 degrees without gap or overlap, each wider than nothing,
// and, for 11059 and 16216, in the order those releases require: numbered round the circle, the
// first starting at 0 unless it starts where the last ends. `lines` holds each sector's line in
// `path`. Throws AermetError naming the file and line of the first fault in the words of
// `fault` (the line of a site file's faults or of a sector file's).
void check_sectors(const std::vector<SectorBounds>& sectors, const std::vector<std::size_t>& lines,
                   const std::string& path, Release release, qa::LineCode fault);

// Why `release` refuses `site`, as "an albedo of 0 or below, which AERMET 16216 refuses", in both
// languages; nothing when it takes it. 11059 and 16216 refuse an albedo or a Bowen ratio of 0 or
// below.
std::optional<qa::Bilingual> site_refusal(const SiteCharacteristics& site, Release release);

// Whether the release maps months to seasons by the station's hemisphere itself; 11059 and 16216
// take season 1 as December to February wherever the station is.
bool maps_seasons_by_hemisphere(Release release);

// The seasonal table as twelve months, each month with its season's values for a station in the
// north or the south.
SiteTable seasons_as_months(const SiteTable& seasonal, bool southern);

}  // namespace korvadelin::aermet
