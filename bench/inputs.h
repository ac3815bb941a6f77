// Deterministic, realistic input records for the benchmarks: upper-air soundings of 20 to 40
// levels from about 1013 hPa up through 400 hPa, twice a day, and hourly surface records with
// all 46 values filled. Stations follow one another, so that the records span decades. Only
// integer arithmetic is used, so the bytes are the same on every machine.
#pragma once

#include <cstdint>
#include <string>

namespace korvadelin::bench {

// splitmix64: small, fast and fully specified, unlike the standard distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  std::int64_t between(std::int64_t low, std::int64_t high);  // a whole number in [low, high]

 private:
  std::uint64_t state_;
};

// The date and hour of a record, and the station, which changes every `years` years.
class StationClock {
 public:
  explicit StationClock(int years) : years_(years) {}
  int station() const;
  int year() const { return year_; }
  int month() const { return month_; }
  int day() const { return day_; }
  int hour() const { return hour_; }
  void advance(int hours);

 private:
  int years_;
  std::size_t station_ = 0;
  int year_ = 1980;
  int month_ = 1;
  int day_ = 1;
  int hour_ = 0;
};

// Lines of the layout (I6, 1X, I4, 3I2, 3X, F7.1, I6, 2F6.1, I4, F6.1), 55 columns.
class UpperAirLines {
 public:
  UpperAirLines() : random_(20240101), clock_(40) {}
  void append_line(std::string& out);  // one line and its LF

 private:
  void start_sounding();

  Random random_;
  StationClock clock_;
  int levels_ = 0;
  int level_ = 0;
  std::int64_t surface_ = 0;
  std::int64_t top_ = 0;
  std::int64_t elevation_ = 0;
  std::int64_t surface_temperature_ = 0;
};

// Lines of the layout (7X, I4, 3I2, 5F7.1, F7.0, 40F7.1), 339 columns.
class SurfaceLines {
 public:
  SurfaceLines() : random_(20240102), clock_(20) {}
  void append_line(std::string& out);  // one line and its LF

 private:
  Random random_;
  StationClock clock_;
  std::int64_t temperature_ = 150;
};

// A record count given on the command line: digits only. Gives false for anything else.
bool count_argument(const char* text, std::int64_t& value);

}  // namespace korvadelin::bench
