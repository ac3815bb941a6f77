/*
 * Fixed-column weather records are appended to a caller's string from pseudo-random draws, so the
 * order of the draws decides every byte. Values stay whole numbers, often tenths, until put_tenths
 * places the point. Each line class owns a generator and a clock, and the clock supplies the
 * station and date printed at the head of a line. Upper-air lines move the clock 12 hours once a
 * sounding is used up, surface lines one hour after every line.
 */
#include "inputs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace korvadelin::bench {
namespace {

constexpr std::array<int, 12> kMonthDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int, 8> kStations{46692, 46734, 46750, 46810, 47918, 47909, 58968, 59758};
// Has to equal the initial year_ in the header, because advance() measures a station's span from
// here and returns to it.
constexpr int kFirstYear = 1980;

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A right-justified integer in `width` columns, zero-padded to `digits` digits.
void put_integer(std::string& out, std::int64_t value, int width, int digits = 1) {
  const bool negative = value < 0;
  // Negating after the cast to unsigned keeps even the lowest 64-bit value defined, with magnitude
  // 2^63.
  const std::uint64_t magnitude =
      negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  char text[24];
  const char* end = std::to_chars(text, text + sizeof text, magnitude).ptr;
  const auto length = static_cast<int>(end - text);
  const int zeros = std::max(digits - length, 0);
  // The width has to hold sign, zeros and digits, since a negative count would turn into a huge
  // size. The value 5 with width 2 and digits 2 gets one zero and no blank: 05.
  out.append(static_cast<std::size_t>(width - zeros - length - (negative ? 1 : 0)), ' ');
  if (negative) out += '-';
  out.append(static_cast<std::size_t>(zeros), '0');
  out.append(text, static_cast<std::size_t>(length));
}

// A value given in tenths, written with one fraction digit in `width` columns.
void put_tenths(std::string& out, std::int64_t tenths, int width) {
  const bool negative = tenths < 0;
  const std::int64_t magnitude = negative ? -tenths : tenths;
  char text[24];
  const char* end = std::to_chars(text, text + sizeof text, magnitude / 10).ptr;
  const auto length = static_cast<int>(end - text);
  // The 2 stands for the point and the fraction digit: -365 in width 6 leaves 6 - 2 - 2 - 1 = 1
  // blank before -36.5.
  out.append(static_cast<std::size_t>(width - length - 2 - (negative ? 1 : 0)), ' ');
  if (negative) out += '-';
  out.append(text, static_cast<std::size_t>(length));
  out += '.';
  out += static_cast<char>('0' + magnitude % 10);
}

void put_date(std::string& out, const StationClock& clock) {
  put_integer(out, clock.year(), 4);
  put_integer(out, clock.month(), 2, 2);
  put_integer(out, clock.day(), 2, 2);
  put_integer(out, clock.hour(), 2, 2);
}

}  // namespace

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Needs low <= high. For -20 to 20 the remainder modulo 41 is 0 to 40, which low shifts into
// place.
std::int64_t Random::between(std::int64_t low, std::int64_t high) {
  return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
}

int StationClock::station() const { return kStations[station_ % kStations.size()]; }

void StationClock::advance(int hours) {
  hour_ += hours;
  while (hour_ >= 24) {
    hour_ -= 24;
    const int days =
        kMonthDays[static_cast<std::size_t>(month_ - 1)] + (month_ == 2 && is_leap(year_) ? 1 : 0);
    if (++day_ > days) {
      day_ = 1;
      if (++month_ > 12) {
        month_ = 1;
        ++year_;
      }
    }
  }
  // With years_ at 40, reaching 2020 moves on to the next station at hour 0 of 1 January 1980.
  if (year_ >= kFirstYear + years_) {
    ++station_;
    year_ = kFirstYear;
    month_ = 1;
    day_ = 1;
    hour_ = 0;
  }
}

void UpperAirLines::start_sounding() {
  levels_ = static_cast<int>(random_.between(20, 40));
  level_ = 0;
  surface_ = random_.between(10000, 10240);  // tenths of a hectopascal
  top_ = random_.between(3950, 4050);
  elevation_ = random_.between(5, 120);
  surface_temperature_ = random_.between(-150, 340);  // tenths of a degree
}

void UpperAirLines::append_line(std::string& out) {
  // Both counters start at 0, so the first call draws a sounding without moving the clock.
  if (level_ == levels_) {
    if (levels_ > 0) clock_.advance(12);
    start_sounding();
  }
  std::int64_t pressure = surface_ - (surface_ - top_) * level_ / (levels_ - 1);
  // Both ends keep their exact pressures. Levels lie at least 152 tenths apart (5950 / 39), so
  // shifts of up to 20 either way still leave the pressure falling.
  if (level_ > 0 && level_ < levels_ - 1) pressure += random_.between(-20, 20);
  const std::int64_t fall = surface_ - pressure;
  // About 8.5 m per hectopascal near the ground, more higher up.
  const std::int64_t height = elevation_ + fall * (85 + fall / 200) / 100;
  // The air cools by 6.5 degrees per kilometre: at 6900 m, 6900 * 65 / 1000 takes off 448 tenths.
  const std::int64_t temperature = surface_temperature_ - height * 65 / 1000;
  // One level in a hundred has a missing dew point.
  const std::int64_t dew_point =
      random_.between(0, 99) == 0 ? -9999 : temperature - random_.between(0, 150);
  const std::int64_t speed = random_.between(0, 400);
  put_integer(out, clock_.station(), 6);
  out += ' ';
  put_date(out, clock_);
  out += "   ";
  put_tenths(out, pressure, 7);
  put_integer(out, height, 6);
  put_tenths(out, temperature, 6);
  put_tenths(out, dew_point, 6);
  // A calm level gets direction 0 and skips the draw, which shifts what later draws return.
  put_integer(out, speed == 0 ? 0 : random_.between(0, 360), 4);
  put_tenths(out, speed, 6);
  out += '\n';
  ++level_;
}

void SurfaceLines::append_line(std::string& out) {
  temperature_ = std::clamp<std::int64_t>(temperature_ + random_.between(-15, 15), -250, 400);
  const std::int64_t dew_point = temperature_ - random_.between(0, 120);
  const std::int64_t station_pressure = random_.between(9950, 10250);
  put_integer(out, clock_.station(), 7);
  put_date(out, clock_);
  put_tenths(out, station_pressure, 7);                           // 1 station pressure
  put_tenths(out, station_pressure + random_.between(5, 30), 7);  // 2 sea-level pressure
  put_tenths(out, temperature_, 7);                               // 3 temperature
  put_tenths(out, dew_point, 7);                                  // 4 dew point
  put_tenths(out, (temperature_ + dew_point) / 2, 7);             // 5 wet bulb
  put_integer(out, random_.between(15, 100), 7);                  // 6 humidity, under F7.0
  put_tenths(out, random_.between(0, 9) == 0 ? random_.between(1, 300) : 0, 7);  // 7 rain
  put_tenths(out, random_.between(0, 150), 7);                                   // 8 wind speed
  put_tenths(out, random_.between(0, 36) * 100, 7);                              // 9 wind direction
  for (int value = 10; value <= 46; ++value) {
    switch (value) {
      case 14:  // visibility, kilometres
        put_tenths(out, random_.between(1, 300), 7);
        break;
      case 28:  // cloud base
        put_tenths(out, random_.between(0, 299), 7);
        break;
      case 29:  // cloud cover, tenths of the sky
        put_tenths(out, random_.between(0, 10) * 10, 7);
        break;
      default:
        put_tenths(out, random_.between(-999, 9999), 7);
        break;
    }
  }
  out += '\n';
  clock_.advance(1);
}

bool count_argument(const char* text, std::int64_t& value) {
  const std::string_view view(text);
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  // The end check refuses trailing text such as 12x, although value then already holds 12, so
  // callers must look at the result first.
  return error == std::errc{} && end == view.data() + view.size() && value >= 0;
}

}  // namespace korvadelin::bench
