/*
 * Turns the text of a sector file into a list of sectors, stopping with an AermetError at the
 * first line found at fault. parse_sectors hands the words of a line to sector_of, which reports
 * trouble through a bilingual error that counts as set once its English text is non-empty. After
 * the last line, check_sectors judges the sectors together.
 */
#include "aermet/sectors.h"

#include <array>
#include <optional>
#include <utility>

#include "aermet/console_lines.h"
#include "aermet/options.h"
#include "aermet/output_files.h"
#include "aermet/site_characteristics.h"
#include "aermet/words.h"
#include "qa/lines.h"

namespace korvadelin::aermet {
namespace {

constexpr NumberRange kDirectionRange{"direction", 0.0, 360.0, RangeUnit::kDegrees};
constexpr std::size_t kFieldCount = 5;

// On failure fills `error` and returns an empty sector, so the caller must look at the error
// before using the result.
Sector sector_of(const std::vector<std::string_view>& fields, qa::Bilingual& error) {
  const std::array<const NumberRange*, kFieldCount> ranges{
      &kDirectionRange, &kDirectionRange, &kAlbedoRange, &kBowenRange, &kRoughnessRange};
  std::array<double, kFieldCount> values{};
  if (fields.size() != kFieldCount) {
    error = qa::phrase(qa::LineCode::kSectorFields,
                       {{"count", static_cast<std::int64_t>(fields.size())}});
    return {};
  }
  for (std::size_t n = 0; n < kFieldCount; ++n) {
    const std::optional<double> value = number_in_range(*ranges[n], fields[n], error);
    if (!value) return {};
    values[n] = *value;
  }
  return {values[0], values[1], {values[2], values[3], values[4]}};
}

}  // namespace

std::vector<Sector> parse_sectors(std::string_view text, const std::string& path, Release release) {
  std::vector<Sector> sectors;
  std::vector<std::size_t> lines;
  std::size_t line_number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // A last line without a newline has `end` equal to text.size(); removing more characters than
    // are left is undefined, hence the clamp.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++line_number;
    const std::vector<std::string_view> fields = words_of(line);
    if (fields.empty() || fields.front().starts_with('#')) continue;
    qa::Bilingual error_words;
    const Sector sector = sector_of(fields, error_words);
    // Tested before the push, so a file may hold exactly kSectorBound sectors and the next one is
    // refused.
    if (error_words.english.empty() && sectors.size() == kSectorBound) {
      error_words = qa::phrase(qa::LineCode::kSectorBound, {{"bound", std::int64_t{kSectorBound}}});
    }
    if (error_words.english.empty()) {
      if (std::optional<qa::Bilingual> refusal = site_refusal(sector.site, release)) {
        error_words = std::move(*refusal);
      }
    }
    if (!error_words.english.empty()) {
      throw AermetError{both_languages(qa::LineCode::kSectorLineFault,
                                       {{"path", path},
                                        {"line", static_cast<std::int64_t>(line_number)},
                                        {"error", error_words}})};
    }
    sectors.push_back(sector);
    lines.push_back(line_number);
  }
  if (sectors.empty()) throw AermetError{both_languages(qa::LineCode::kNoSector, {{"path", path}})};
  std::vector<SectorBounds> bounds;
  for (const Sector& sector : sectors) bounds.push_back({sector.start, sector.end});
  check_sectors(bounds, lines, path, release, qa::LineCode::kSectorLineFault);
  return sectors;
}

}  // namespace korvadelin::aermet
