// Chart data of fixed size: hourly time series kept in a fixed number of buckets, and the counts of
// a wind rose. Memory does not grow with the length of the input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace korvadelin::qa {

inline constexpr std::size_t kSeriesBuckets = 1024;
inline constexpr std::size_t kSeriesChannels = 3;

// Values of one channel that fell into one bucket.
struct SeriesCell {
  std::uint32_t count = 0;
  double sum = 0.0;
  double low = 0.0;
  double high = 0.0;
  void add(double value);
  void merge(const SeriesCell& other);
};

struct SeriesBucket {
  std::uint32_t hours = 0;  // records seen in the bucket, whether their values are valid or not
  std::uint32_t calms = 0;  // calm hours among them, marked on the wind-speed chart
  std::array<SeriesCell, kSeriesChannels> cells;
};

// Several hourly series on one time axis. The first hour added is the origin; each bucket covers
// `width()` hours from there. When an hour falls beyond the last bucket, neighbouring buckets are
// merged pairwise and the width doubles. Hours before the origin are not charted.
class HourlySeries {
 public:
  using Values = std::array<std::optional<double>, kSeriesChannels>;

  explicit HourlySeries(std::size_t bucket_count = kSeriesBuckets);

  // `calm` marks an hour whose wind speed was read as 0.0; its values carry the 0 to chart.
  void add(std::int64_t hour, const Values& values, bool calm = false);

  bool empty() const { return used_ == 0; }
  std::int64_t origin() const { return origin_; }
  std::int64_t width() const { return width_; }
  std::int64_t hours_before_origin() const { return before_origin_; }
  // Buckets from the origin to the last one that holds an hour.
  std::span<const SeriesBucket> buckets() const { return {buckets_.data(), used_}; }

 private:
  void merge_pairs();

  std::vector<SeriesBucket> buckets_;
  std::size_t used_ = 0;
  std::int64_t origin_ = 0;
  std::int64_t width_ = 1;
  std::int64_t before_origin_ = 0;
};

inline constexpr std::size_t kRoseSectors = 16;
// Lower bounds of the speed classes above the first, in tenths of a metre per second:
// below 2.1, 2.1 to 3.6, 3.6 to 5.7, 5.7 to 8.8, 8.8 to 11.1, 11.1 m/s and above.
inline constexpr std::array<std::int32_t, 5> kSpeedClassBounds{21, 36, 57, 88, 111};
inline constexpr std::size_t kSpeedClasses = kSpeedClassBounds.size() + 1;

struct WindRose {
  std::array<std::array<std::int64_t, kSpeedClasses>, kRoseSectors> counts{};
  std::int64_t calms = 0;

  // A valid hour: direction in degrees (any turn), speed in tenths of a metre per second.
  void add(double direction, std::int32_t speed_tenths);
  std::int64_t total() const;  // valid hours and calms
};

// The sector of a direction: sector 0 is centred on north, and sectors follow clockwise.
std::size_t rose_sector(double direction);
std::size_t speed_class(std::int32_t speed_tenths);

}  // namespace korvadelin::qa
