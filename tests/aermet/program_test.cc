// Runs of the built korvadelin-aermet without AERMET: an earlier run's folder, failed runs of a
// stand-in AERMET, the console, its refusals, and every allocation of a run failing in turn.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "aermet/aermet_run.h"
#include "qa/sha256.h"
#include "run/platform.h"
#include "station_generator.h"
#include "support.h"
#include "support/allocation_limit.h"
#include "support/scratch.h"

namespace korvadelin::aermet::testing {
namespace {

using korvadelin::testing::read_file;
using korvadelin::testing::Scratch;

const std::string kExamples = std::string(KORVADELIN_SOURCE_DIR) + "/examples/";

TEST(AermetProgram, AnEarlierRunIsKeptUnlessForced) {
  Scratch scratch;
  ASSERT_EQ(run_aermet_program(example_args("out", {}), scratch.dir()).status, 0);
  scratch.write("out/notes.txt", "mine\n");
  const RunResult again = run_aermet_program(example_args("out", {}), scratch.dir());
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("holds files of an earlier run (upperair.fsl, surface.ext"),
            std::string::npos)
      << again.err;
  const RunResult forced = run_aermet_program(example_args("out", {"--force"}), scratch.dir());
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(scratch.read("out/notes.txt"), "mine\n");
  // Without --run the list holds korvadelin-aermet's own fills: none in the example week, whose
  // missing winds are at its first hour and two hours long. Its scratch file is gone; the list
  // alone is an earlier run's.
  EXPECT_EQ(scratch.read("out/substitutions.csv"), "date,hour,variable,method,value\n");
  EXPECT_NE(forced.out.find("Filled by korvadelin-aermet: 0 values in 0 hours; see "
                            "substitutions.csv\n"),
            std::string::npos)
      << forced.out;
  EXPECT_FALSE(scratch.exists("out/substitutions.csv.fills"));
  ASSERT_EQ(platform::make_folder(scratch.path("other")), 0);
  scratch.write("other/substitutions.csv", "date,hour,variable,method,value\n");
  const RunResult listed = run_aermet_program(example_args("other", {}), scratch.dir());
  EXPECT_EQ(listed.status, 2);
  EXPECT_NE(listed.err.find("holds files of an earlier run (substitutions.csv)"), std::string::npos)
      << listed.err;
}

// A .SFC and .PFL of every hour of the example week, 2 to 8 March 2015, as AERMET `version` would
// write them, with the wind direction of the first `missing` hours missing and hour 05 of 3 March
// left out when `gap`.
std::pair<std::string, std::string> example_week_outputs(const std::string& version, int missing,
                                                         bool gap = false) {
  std::string sfc =
      "   23.500N  120.250E          UA_ID: 46750     SF_ID: 46750     VERSION: " + version + "\n";
  std::string pfl;
  int n = 0;
  for (int day = 2; day <= 8; ++day) {
    for (int hour = 1; hour <= 24; ++hour, ++n) {
      if (gap && day == 3 && hour == 5) continue;
      const std::string when = "15 3 " + std::to_string(day) + ' ';
      const std::string direction = n < missing ? "999.0" : "190.0";
      sfc += when + "61 " + std::to_string(hour) +
             " -4.4 0.069 -9.000 -9.000 -999. 44. 6.9 0.1000 1.00 1.00 1.60 " + direction +
             " 10.0 290.9 2.0 0 0.00 80 1008 8\n";
      pfl += when + std::to_string(hour) + " 10.0 1 190.0 1.60 17.8 99.0 99.0\n";
    }
  }
  return {sfc, pfl};
}

// A stand-in for AERMET: a shell script run in the output folder.
std::string fake_aermet(const Scratch& scratch, const std::string& name, const std::string& body) {
  scratch.write(name, "#!/bin/sh\n" + body + "\n");
  EXPECT_EQ(::chmod(scratch.path(name).c_str(), 0755), 0);
  return scratch.path(name);
}

// Every way an AERMET run can fail is a failure, also when an earlier good run left its report and
// .SFC in the folder: its exit status, a signal, a missing report or success line, an E message.
TEST(AermetProgram, AFailedRunIsJudgedOnItsOwnFiles) {
#ifdef _WIN32
  GTEST_SKIP() << "the stand-ins for AERMET here are POSIX shell scripts";
#endif
  Scratch scratch;
  // A good run writes every hour of the example week, 2 to 8 March 2015.
  const auto [sfc, pfl] = example_week_outputs("24142", 0);
  scratch.write("good.sfc", sfc);
  scratch.write("good.pfl", pfl);
  const std::string good =
      fake_aermet(scratch, "good.sh",
                  "echo 'AERMET FINISHED SUCCESSFULLY' > aermet.rpt; : > aermet.msg\n"
                  "cp '" +
                      scratch.path("good.sfc") + "' aermet.sfc; cp '" + scratch.path("good.pfl") +
                      "' aermet.pfl");
  const struct {
    const char* what;
    const char* body;
    const char* said;
  } cases[] = {
      {"exit status", "exit 3", "AERMET exited with status 3 (see aermet.log)"},
      {"signal", "kill -9 $$", "AERMET was ended by signal 9"},
      {"no report", "exit 0", "AERMET wrote no report"},
      {"no success line", "echo 'AERMET FINISHED UN-SUCCESSFULLY' > aermet.rpt",
       "AERMET wrote no success line (see aermet.rpt"},
      {"E message",
       "echo 'AERMET FINISHED SUCCESSFULLY' > aermet.rpt\n"
       "echo ' UPPERAIR   E35     READ_FSL   BAD LINE' > aermet.msg",
       "1 E messages"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult first =
        run_aermet_program(example_args("out", {"--force", "--run", good}), scratch.dir());
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    ASSERT_NE(first.out.find("AERMET finished successfully."), std::string::npos) << first.out;
    const std::string bad = fake_aermet(scratch, "bad.sh", c.body);
    const RunResult r =
        run_aermet_program(example_args("out", {"--force", "--run", bad}), scratch.dir());
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("finished successfully"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Written:"), std::string::npos) << r.out;
    EXPECT_FALSE(scratch.exists("out/aermet.sfc"));
  }
}

// Inputs that AERMET cannot make a good run of are refused before anything is left in the output
// folder and before AERMET runs its job: korvadelin-qa's FAILs, and years the release cannot
// carry.
TEST(AermetProgram, InputsThatFailAreRefusedBeforeAermetRuns) {
#ifdef _WIN32
  GTEST_SKIP() << "the stand-ins for AERMET here are POSIX shell scripts";
#endif
  Scratch scratch;
  const std::string aermet = fake_aermet(scratch, "aermet.sh", "exit 0");
  const Station station{46750, 23.5, 120.25, 31.6, 8};
  GeneratorSettings together;
  together.station = station;
  together.days = 5;
  together.irregular = false;
  together.run_together = true;
  GeneratorSettings late = together;
  late.run_together = false;
  late.year = 2100;
  GeneratorSettings apart = late;
  apart.year = 2016;
  const struct {
    const char* what;
    GeneratorSettings surface;
    GeneratorSettings upper_air;
    std::vector<std::string> extra;
    const char* said;
  } cases[] = {
      {"2100 for 16216",
       late,
       late,
       {"--release", "16216"},
       "the data run from 2100-2100, and AERMET 16216 takes only the years 2000-2048"},
      {"2100 for 11059", late, late, {"--release", "11059"}, "takes only the years 2000-2049"},
      {"periods apart", apart, together, {}, "FAIL XF-NO-OVERLAP"},
      {"a period after the data",
       apart,
       apart,
       {"--from", "2030-01-01"},
       "'ua.txt' holds no complete sounding from 2030-01-01 on, and AERMET needs one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scratch.write("sf.txt", generate_station_files(c.surface).surface);
    scratch.write("ua.txt", generate_station_files(c.upper_air).upper_air);
    std::vector<std::string> args{"sf.txt", "ua.txt",   "out",    "--run",   aermet, "--lat",
                                  "23.5",   "--lon",    "120.25", "--elev",  "31.6", "--utc-offset",
                                  "8",      "--albedo", "0.15",   "--bowen", "1",    "--roughness",
                                  "0.1"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const RunResult r = run_aermet_program(args, scratch.dir());
    EXPECT_EQ(r.status, 2) << r.out << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Running"), std::string::npos) << r.out;
    for (const char* name : {"out/upperair.fsl", "out/surface.ext", "out/aermet.inp",
                             "out/UPPERAIR.OUT", "out/SURFACE.OUT", "out/STAGE1.INP"}) {
      EXPECT_FALSE(scratch.exists(name)) << name;
    }
  }
  // Asked to go on, the run goes on and its verdict repeats the FAIL.
  scratch.write("sf.txt", generate_station_files(apart).surface);
  scratch.write("ua.txt", generate_station_files(together).upper_air);
  const RunResult anyway = run_aermet_program(
      {"sf.txt", "ua.txt", "out", "--ignore-checks", "--lat", "23.5", "--lon", "120.25", "--elev",
       "31.6", "--utc-offset", "8", "--albedo", "0.15", "--bowen", "1", "--roughness", "0.1"},
      scratch.dir());
  EXPECT_EQ(anyway.status, 0) << anyway.err;
  EXPECT_NE(anyway.out.find("Input checks: FAIL, going on as --ignore-checks asks:\n"),
            std::string::npos)
      << anyway.out;
  EXPECT_NE(anyway.out.find("FAIL XF-NO-OVERLAP"), std::string::npos) << anyway.out;
}

// Soundings that run together in the converter's file, each cut below 500 hPa with no level to
// close it, are korvadelin-qa's FAIL for that file; korvadelin-aermet writes each ascent as a
// sounding of its own, names the reason it leaves aside and goes on.
TEST(AermetProgram, SoundingsTheConverterRunsTogetherGoOn) {
  Scratch scratch;
  GeneratorSettings together;
  together.station = {46750, 23.5, 120.25, 31.6, 8};
  together.days = 5;
  together.irregular = false;
  together.run_together = true;
  const GeneratedFiles files = generate_station_files(together);
  scratch.write("sf.txt", files.surface);
  scratch.write("ua.txt", files.upper_air);
  const RunResult r = run_aermet_program(
      {"sf.txt", "ua.txt", "out", "--lat", "23.5", "--lon", "120.25", "--elev", "31.6",
       "--utc-offset", "8", "--albedo", "0.15", "--bowen", "1", "--roughness", "0.1"},
      scratch.dir());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (const char* said : {
           "Input checks: WARN\n",
           "  Left aside, as they judge only the converter's own soundings (this run writes its "
           "own, below): FAIL UA-MIXED-TIMES\n",
           "Upper air: 10 soundings, 60 levels written to upperair.fsl (0 with a missing dew "
           "point)\n",
           "  Levels left out: 3 above 500 hPa or 5000 m, 0 without a pressure, 0 without a "
           "height, 0 without a temperature within -90.0 to 60.0 °C\n",
           "  9 soundings end below 500 hPa and 5000 m and are written as observed: 9 closed by "
           "the next observation time, 0 by the end of the file\n",
       }) {
    EXPECT_NE(r.out.find(said), std::string::npos) << said << r.out;
  }
  EXPECT_EQ(r.out.find("too short"), std::string::npos) << r.out;
}

// Hour 13 of a day mislabelled 12: two different records for hour 12, of which AERMET would keep
// the later, refused with both lines named; an identical copy only warns.
TEST(AermetProgram, TwoDifferentRecordsForOneHourAreRefused) {
  Scratch scratch;
  GeneratorSettings settings;
  settings.station = {46750, 23.5, 120.25, 31.6, 8};
  settings.days = 5;
  settings.irregular = false;
  const GeneratedFiles files = generate_station_files(settings);
  scratch.write("ua.txt", files.upper_air);
  const std::size_t line_length = files.surface.find('\n') + 1;
  const std::size_t hour_13 = 36 * line_length;  // line 37: 2 January, hour 13
  ASSERT_EQ(files.surface.substr(hour_13 + 7, 10), "2015010213");
  std::string mislabelled = files.surface;
  mislabelled.replace(hour_13 + 15, 2, "12");
  std::string copied = files.surface;
  copied.insert(hour_13, copied.substr(hour_13, line_length));
  const struct {
    const char* what;
    std::string surface;
    int status;
    const char* said;
  } cases[] = {
      {"different", mislabelled, 2,
       "FAIL SF-CONFLICTING-HOURS: surface 1 hour is given by two different records in a row, and "
       "AERMET keeps only the later, so an observed hour is lost or misplaced; first 2015-01-02 "
       "12 (36, 37)"},
      {"identical", copied, 0,
       "WARN SF-DUPLICATE-HOURS: surface 1 duplicate hour (an identical copy of the record before "
       "it)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scratch.write("sf.txt", c.surface);
    const RunResult r = run_aermet_program(
        {"sf.txt", "ua.txt", c.what, "--lat", "23.5", "--lon", "120.25", "--elev", "31.6",
         "--utc-offset", "8", "--albedo", "0.15", "--bowen", "1", "--roughness", "0.1"},
        scratch.dir());
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
  }
}

// With --run, the program is asked its release first: it decides the route, a --release that
// does not match is refused before anything is written, and a release never tested is said so.
TEST(AermetProgram, TheProgramsOwnReleaseDecidesTheRoute) {
#ifdef _WIN32
  GTEST_SKIP() << "the stand-ins for AERMET here are POSIX shell scripts";
#endif
  const struct {
    const char* what;
    const char* banner;
    std::vector<std::string> extra;
    int status;
    const char* said;
    const char* written;  // a file of the route taken, or "" for none
  } cases[] = {
      {"16216 on its own",
       "   AERMET Version  16216",
       {},
       1,
       "AERMET's release, as the program names it: 16216\n",
       "out/STAGE1.INP"},
      {"a newer release",
       " AERMET VERSION  26135",
       {},
       1,
       "AERMET 26135 is a release korvadelin-aermet has not tested; it runs on the 24142 route",
       "out/aermet.inp"},
      {"a mismatch",
       "   AERMET Version  16216",
       {"--release", "24142"},
       2,
       "--release 24142 does not match the program, which is AERMET 16216",
       ""},
      {"an older release never tested",
       "   AERMET Version  19191",
       {},
       2,
       "the program is AERMET 19191, a release korvadelin-aermet has not tested; give --release",
       ""},
      {"no release named",
       "echo nothing",
       {},
       1,
       "AERMET's release: the program named none; the 24142 route (give --release",
       "out/aermet.inp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const std::string body = std::string(c.banner).starts_with("echo")
                                 ? std::string(c.banner)
                                 : "echo '" + std::string(c.banner) + "'";
    std::vector<std::string> extra{"--run", fake_aermet(scratch, "aermet.sh", body)};
    extra.insert(extra.end(), c.extra.begin(), c.extra.end());
    const RunResult r = run_aermet_program(example_args("out", extra), scratch.dir());
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
    if (*c.written != '\0') {
      EXPECT_TRUE(scratch.exists(c.written)) << c.written;
    } else {
      EXPECT_FALSE(scratch.exists("out")) << "the output folder was made";
    }
  }
}

// --check judges a run folder's .SFC and .PFL on their own, whatever their names, writes
// completeness.csv there, and gives the exit status a run would.
TEST(AermetProgram, ChecksAnExistingRunFolder) {
  const struct {
    const char* what;
    std::string version;
    int missing;
    bool gap;
    int status;
    const char* said;
  } cases[] = {
      {"complete", "16216", 1, false, 0, "Every quarter is at least 90 % complete."},
      {"a quarter under 90 %", "24142", 17, false, 3,
       "  WARN: 2015 Q1 is 89.8 % complete, under 90 %\n"},
      {"a gap", "24142", 0, true, 1,
       "  FAIL: the .SFC's hours are out of sequence and AERMOD stops there: 1 hours absent, 0 "
       "duplicate, 0 backward; first a gap at 2015-03-03 06 after 2015-03-03 04\n"},
      {"11059", "11059", 0, false, 0, "  WARN: AERMOD 21112 refuses the files of AERMET 11059"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    ASSERT_EQ(platform::make_folder(scratch.path("run")), 0);
    const auto [sfc, pfl] = example_week_outputs(c.version, c.missing, c.gap);
    scratch.write("run/site.SFC", sfc);
    scratch.write("run/site.PFL", pfl);
    const RunResult r = run_aermet_program({"--check", "run"}, scratch.dir());
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    EXPECT_TRUE(scratch.read("run/completeness.csv")
                    .starts_with("year,quarter,hours,calm,missing,complete_percent,observed_"
                                 "complete_percent,substituted\n2015,1,168,0,"))
        << scratch.read("run/completeness.csv");
    // Without the input there is no observed figure, and no list to replace a run's.
    EXPECT_NE(r.out.find("  The figure before substitution counts the surface input's hours: it "
                         "needs a run with --run\n"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(scratch.exists("run/substitutions.csv"));
  }
  {
    // A folder of Chinese name (UTF-8 on Windows too): found, checked, and its files' digests
    // on the reviewer's page.
    SCOPED_TRACE("a folder of Chinese name");
    Scratch scratch;
    ASSERT_EQ(platform::make_folder(scratch.path("測站")), 0);
    const auto [sfc, pfl] = example_week_outputs("24142", 0, false);
    scratch.write("測站/地面.SFC", sfc);
    scratch.write("測站/剖面.PFL", pfl);
    const RunResult r = run_aermet_program({"--check", "測站"}, scratch.dir());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    qa::Sha256 digest;
    digest.update(sfc);
    EXPECT_NE(scratch.read("測站/report.html").find(digest.hex_digest()), std::string::npos);
  }
  Scratch scratch;
  ASSERT_EQ(platform::make_folder(scratch.path("run")), 0);
  scratch.write("run/a.sfc", "");
  const RunResult none = run_aermet_program({"--check", "run"}, scratch.dir());
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("'run' must hold one .SFC and one .PFL file; it holds 1 and 0"),
            std::string::npos)
      << none.err;
}

TEST(AermetProgram, FailuresAreExitStatus2WithTheSystemsText) {
  Scratch scratch;
#ifndef _WIN32  // no file size limit on Windows, whose full disk has no stand-in
  // A file size limit stands in for a full disk: the write fails with the system's text, and
  // what the run had written is removed, so the next run is not blocked.
  std::string command =
      "trap '' XFSZ; ulimit -f 1; exec '" + std::string(KORVADELIN_AERMET_BINARY) + "'";
  for (const std::string& arg : example_args("full", {})) command += " '" + arg + "'";
  const RunResult full =
      korvadelin::testing::run_program("/bin/sh", {"-c", command}, scratch.dir());
  EXPECT_EQ(full.status, 2);
  EXPECT_NE(full.err.find("File too large"), std::string::npos) << full.err;
  for (const char* name : {"full/upperair.fsl", "full/surface.ext"}) {
    EXPECT_FALSE(scratch.exists(name)) << name;
  }

#endif

  const RunResult missing = run_aermet_program(
      {"nothing.txt", kExamples + "upperair.txt", "out", "--lat", "0", "--lon", "0", "--elev", "0",
       "--utc-offset", "0", "--albedo", "0.2", "--bowen", "1", "--roughness", "0.1"},
      scratch.dir());
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("File 'nothing.txt' does not exist"), std::string::npos)
      << missing.err;

#ifndef _WIN32  // the Windows build does not start AERMET
  const RunResult no_run = run_aermet_program(
      example_args("run", {"--run", scratch.path("no-such-aermet")}), scratch.dir());
  EXPECT_EQ(no_run.status, 2);
  EXPECT_NE(no_run.err.find("No such file or directory"), std::string::npos) << no_run.err;
#endif

  const RunResult wrong = run_aermet_program({"--lat", "x"}, scratch.dir());
  EXPECT_EQ(wrong.status, 2);

  // A site file that opens but cannot be read: the read's own error is the one named.
  const RunResult folder = run_aermet_program(
      {kExamples + "surface.txt", kExamples + "upperair.txt", "folder", "--lat", "0", "--lon", "0",
       "--elev", "0", "--utc-offset", "0", "--site-char", scratch.dir()},
      scratch.dir());
  EXPECT_EQ(folder.status, 2);
  EXPECT_NE(folder.err.find("cannot read '" + scratch.dir() + "': it is a folder, not a file"),
            std::string::npos)
      << folder.err;
}

// A last hour numbered 25 (written as it stands, and warned of) leaves the period's dates, and so
// the morning sounding's window, as they are.
TEST(AermetProgram, AnHourOutOfRangeKeepsThePeriodsDates) {
  Scratch scratch;
  std::string surface = read_file(kExamples + "surface.txt");
  const std::size_t last = surface.rfind('\n', surface.size() - 2) + 1;
  ASSERT_EQ(surface.substr(last + 15, 2), "24");
  surface.replace(last + 15, 2, "25");
  scratch.write("sf.txt", surface);
  const RunResult r = run_aermet_program(
      {"sf.txt", kExamples + "upperair.txt", "out", "--lat", "25.03", "--lon", "121.5", "--elev",
       "6", "--utc-offset", "8", "--albedo", "0.2", "--bowen", "0.8", "--roughness", "0.5"},
      scratch.dir());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Morning sounding: the 0 UTC"), std::string::npos) << r.out;
  EXPECT_NE(scratch.read("out/aermet.inp").find("2015/03/08"), std::string::npos);
}

// Every allocation of a run made to fail in turn, the reporting of a failure included: the run
// ends as it does with memory to spare, or with the fixed exhaustion report and status 2. A run
// stopped that way leaves none of its files behind, so the next one starts from an empty folder.
TEST(AermetProgram, AnyAllocationOfARunMayFail) {
  Scratch scratch;
  scratch.write("sf.txt", read_file(kExamples + "surface.txt"));
  scratch.write("up.txt", read_file(kExamples + "upperair.txt"));
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"sf.txt", {"--force"}},
      {"sf.txt", {"--release", "16216", "--force"}},
      {"none.txt", {}},
      {"sf.txt", {"--bogus"}},
  };
  for (const auto& [surface, extra] : cases) {
    std::vector<std::string> args = example_args("out", extra);
    args[0] = surface;
    args[1] = "up.txt";
    SCOPED_TRACE(surface + " " + args.back());
    korvadelin::testing::expect_exhaustion_reported(kAermetProgram, args, scratch.dir());
  }
}

}  // namespace
}  // namespace korvadelin::aermet::testing
