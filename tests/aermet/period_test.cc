// Real-client tests of the period a run writes and of the clock of its surface hours: --from and
// --to cut a generated year to one quarter through AERMET 24142 and 16216, the .SFC holding
// exactly the quarter's hours and completeness.csv the one quarter; a month of hours labelled in
// UTC at a station at UTC+8 is named by the input checks, the same month in local time is not.
#include <gtest/gtest.h>

#include "aermet/control_files.h"
#include "station_generator.h"
#include "support.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::Scratch;

constexpr Station kTaiwan{46750, 23.5, 120.25, 31.6, 8};

Release release_of(const std::string& name) {
  return name == "24142" ? Release::k24142 : Release::k16216;
}

class AermetRealClientPeriod : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    executable_ = aermet_executable(GetParam());
    if (executable_.empty()) GTEST_SKIP() << aermet_missing_text(GetParam());
  }

  RunResult run(const GeneratorSettings& settings, const std::string& out,
                const std::vector<std::string>& extra) {
    const GeneratedFiles files = generate_station_files(settings);
    scratch_.write(out + "-sf.txt", files.surface);
    scratch_.write(out + "-ua.txt", files.upper_air);
    std::vector<std::string> args{scratch_.path(out + "-sf.txt"),
                                  scratch_.path(out + "-ua.txt"),
                                  out,
                                  "--release",
                                  GetParam(),
                                  "--run",
                                  executable_};
    const std::vector<std::string> station = station_args(settings.station);
    args.insert(args.end(), station.begin(), station.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return run_aermet_program(args, scratch_.dir());
  }

  Scratch scratch_;
  std::string executable_;
};

TEST_P(AermetRealClientPeriod, FromAndToCutAYearToOneQuarter) {
  GeneratorSettings settings;
  settings.station = kTaiwan;
  const RunResult r = run(settings, "q2", {"--from", "2015-04-01", "--to", "2015-06-30"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Period: 2015-04-01 to 2015-06-30, as --from/--to choose"),
            std::string::npos)
      << r.out;
  const Route route = route_for(release_of(GetParam()));
  const std::vector<SfcHour> hours = read_sfc(scratch_.read("q2/" + route.surface_output));
  constexpr std::size_t kQuarterHours = (30 + 31 + 30) * 24;
  ASSERT_EQ(hours.size(), kQuarterHours);
  const auto two_digit = [](int year) { return year % 100; };
  EXPECT_EQ(two_digit(hours.front().year), 15);
  EXPECT_EQ((std::vector{hours.front().month, hours.front().day, hours.front().hour}),
            (std::vector{4, 1, 1}));
  EXPECT_EQ((std::vector{hours.back().month, hours.back().day, hours.back().hour}),
            (std::vector{6, 30, 24}));
  // One quarter, and the whole period the same quarter; the generated year's hours absent from
  // the file within it count as missing.
  const std::string csv = scratch_.read("q2/completeness.csv");
  EXPECT_NE(csv.find("\n2015,2,2184,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\nall,all,2184,"), std::string::npos) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
  // The control files name the chosen days, the soundings a day more on either side.
  std::string control;
  for (const Stage& stage : route.stages) control += scratch_.read("q2/" + stage.control_file);
  EXPECT_NE(control.find("2015/04/01  TO  2015/06/30"), std::string::npos) << control;
  EXPECT_NE(control.find("2015/03/31  TO  2015/07/01"), std::string::npos) << control;
}

TEST_P(AermetRealClientPeriod, HoursLabelledInUtcAreNamed) {
  GeneratorSettings settings;
  settings.station = kTaiwan;
  settings.days = 31;
  const RunResult honest = run(settings, "local", {});
  EXPECT_EQ(honest.out.find("SF-HOURS-NOT-LOCAL"), std::string::npos) << honest.out;
  settings.surface_labels_behind = kTaiwan.utc_offset;
  const RunResult utc = run(settings, "utc", {});
  EXPECT_NE(utc.out.find("WARN SF-HOURS-NOT-LOCAL: surface hours do not look like local "
                         "standard time: the mean temperature by hour of the day (over 31 days"),
            std::string::npos)
      << utc.out;
  EXPECT_NE(utc.out.find("peaks at hour 6, far from the afternoon; adding +8 hours would put the "
                         "peak at 14 (with --utc-offset +8 the hours look labelled in UTC+0)"),
            std::string::npos)
      << utc.out;
}

INSTANTIATE_TEST_SUITE_P(Releases, AermetRealClientPeriod, ::testing::Values("24142", "16216"),
                         [](const auto& param_info) { return "Aermet" + param_info.param; });

}  // namespace
}  // namespace korvadelin::aermet::testing
