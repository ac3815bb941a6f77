// The columns of a METPREP .SFC data line, counted from 0, as AERMET writes them and AERMOD reads
// them: one home for every reader of the .SFC in this program.
#pragma once

#include <cstddef>

namespace korvadelin::aermet::sfc_column {

inline constexpr std::size_t kYear = 0;  // two digits
inline constexpr std::size_t kMonth = 1;
inline constexpr std::size_t kDay = 2;
inline constexpr std::size_t kDayOfYear = 3;
inline constexpr std::size_t kHour = 4;      // 1 to 24
inline constexpr std::size_t kHeatFlux = 5;  // W/m2
inline constexpr std::size_t kFrictionVelocity = 6;
inline constexpr std::size_t kConvectiveVelocity = 7;
inline constexpr std::size_t kConvectiveHeight = 9;
inline constexpr std::size_t kMechanicalHeight = 10;
inline constexpr std::size_t kObukhovLength = 11;
inline constexpr std::size_t kSpeed = 15;
inline constexpr std::size_t kDirection = 16;
inline constexpr std::size_t kTemperature = 18;
inline constexpr std::size_t kPrecipitationAmount = 21;
inline constexpr std::size_t kHumidity = 22;
inline constexpr std::size_t kPressure = 23;
inline constexpr std::size_t kCloudCover = 24;
inline constexpr std::size_t kFirstFlag = 25;  // the wind's source flag, then the substitution word

}  // namespace korvadelin::aermet::sfc_column
