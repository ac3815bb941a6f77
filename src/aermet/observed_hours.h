// Completeness before substitution: the surface hours whose wind speed, wind direction and
// temperature were observed, counted per calendar quarter as AERMET files the hours. The hour
// writers hand each hour here with how the converter's rules screened its items; the verdict sets
// the counts beside AERMOD's. Memory holds one count per quarter, whatever the period's length.
#pragma once

#include <cstdint>
#include <map>

#include "run/calendar.h"

namespace korvadelin::aermet {

class ObservedHours {
 public:
  // `at`: the date and hour 1 to 24 under which AERMET files the hour (extract_time). An hour
  // counts when all three items were observed; a calm (speed 0.0, no direction) is observed. A
  // repeat of the hour just added, or an hour that is not a real date and hour, is not counted.
  void add_hour(const DateHour& at, bool speed_observed, bool direction_observed,
                bool temperature_observed, bool calm);

  // The observed hours of the quarter 1 to 4 of `year`.
  std::int64_t observed(int year, int quarter) const;

 private:
  std::map<int, std::int64_t> by_quarter_;  // year x 4 + quarter - 1
  DateHour last_;
};

}  // namespace korvadelin::aermet
