/*
 * Folds hourly values into an array of buckets whose length is set at construction. Each record is
 * placed by its distance from the first hour added, and when that falls past the end, the array is
 * halved by merging until it fits. The wind-rose functions share no state with this: they turn a
 * direction and a speed into two array indices.
 */
#include "qa/series.h"

#include <algorithm>
#include <cmath>

namespace korvadelin::qa {
namespace {

constexpr double kFullTurn = 360.0;
constexpr double kSectorWidth = kFullTurn / static_cast<double>(kRoseSectors);

}  // namespace

void SeriesCell::add(double value) {
  if (count == 0) {
    // The first value sets both ends; the default 0.0 would otherwise pass for a real extreme.
    low = high = value;
  } else {
    low = std::min(low, value);
    high = std::max(high, value);
  }
  ++count;
  sum += value;
}

void SeriesCell::merge(const SeriesCell& other) {
  if (other.count == 0) return;
  if (count == 0) {
    *this = other;
    return;
  }
  count += other.count;
  sum += other.sum;
  low = std::min(low, other.low);
  high = std::max(high, other.high);
}

// At least two buckets are kept: with none, the loop in add() could not find an index below the
// size.
HourlySeries::HourlySeries(std::size_t bucket_count)
    : buckets_(std::max<std::size_t>(bucket_count, 2)) {}

void HourlySeries::add(std::int64_t hour, const Values& values, bool calm) {
  if (used_ == 0) origin_ = hour;
  if (hour < origin_) {
    ++before_origin_;
    return;
  }
  auto index = static_cast<std::size_t>((hour - origin_) / width_);
  // One merge may not be enough: with 4 buckets of width 1, an hour 9 past the origin has index 9,
  // then 4, then 2.
  while (index >= buckets_.size()) {
    merge_pairs();
    index = static_cast<std::size_t>((hour - origin_) / width_);
  }
  SeriesBucket& bucket = buckets_[index];
  ++bucket.hours;
  if (calm) ++bucket.calms;
  for (std::size_t c = 0; c < kSeriesChannels; ++c) {
    if (values[c]) bucket.cells[c].add(*values[c]);
  }
  used_ = std::max(used_, index + 1);
}

void HourlySeries::merge_pairs() {
  // Rounded up, so an odd last bucket moves down unpaired. Working in place is sound because
  // bucket k is written after 2k and 2k + 1 are read.
  const std::size_t half = (buckets_.size() + 1) / 2;
  for (std::size_t k = 0; k < half; ++k) {
    SeriesBucket merged = buckets_[2 * k];
    if (2 * k + 1 < buckets_.size()) {
      const SeriesBucket& next = buckets_[2 * k + 1];
      merged.hours += next.hours;
      merged.calms += next.calms;
      for (std::size_t c = 0; c < kSeriesChannels; ++c) merged.cells[c].merge(next.cells[c]);
    }
    buckets_[k] = merged;
  }
  std::fill(buckets_.begin() + static_cast<std::ptrdiff_t>(half), buckets_.end(), SeriesBucket{});
  used_ = (used_ + 1) / 2;
  width_ *= 2;
}

std::size_t rose_sector(double direction) {
  double turn = std::fmod(direction, kFullTurn);
  if (turn < 0.0) turn += kFullTurn;
  // Half a sector is added to centre sector 0 on north: 350 gives 361.25 / 22.5, so 16, which the
  // modulo wraps to 0.
  const auto sector = static_cast<std::size_t>((turn + kSectorWidth / 2.0) / kSectorWidth);
  return sector % kRoseSectors;
}

std::size_t speed_class(std::int32_t speed_tenths) {
  std::size_t k = 0;
  while (k < kSpeedClassBounds.size() && speed_tenths >= kSpeedClassBounds[k]) ++k;
  return k;
}

void WindRose::add(double direction, std::int32_t speed_tenths) {
  ++counts[rose_sector(direction)][speed_class(speed_tenths)];
}

std::int64_t WindRose::total() const {
  std::int64_t sum = calms;
  for (const auto& sector : counts) {
    for (std::int64_t n : sector) sum += n;
  }
  return sum;
}

}  // namespace korvadelin::qa
