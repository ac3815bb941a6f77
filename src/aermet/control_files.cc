#include "aermet/control_files.h"

#include <algorithm>

namespace korvadelin::aermet {
namespace {

std::string card(std::string_view keyword, const std::string& fields) {
  std::string line = "   " + std::string(keyword);
  line.resize(std::max<std::size_t>(line.size() + 1, 14), ' ');
  return line + fields + '\n';
}

std::string xdates(const DateHour& first, const DateHour& last) {
  return card("XDATES", format_date(first, '/') + "  TO  " + format_date(last, '/'));
}

std::string location(const AermetLocation& where, bool with_elevation) {
  std::string fields = where.id + "  " + latitude_text(where.latitude) + "  " +
                       longitude_text(where.longitude) + "  " +
                       std::to_string(where.time_adjustment);
  if (with_elevation) fields += "  " + number_text(where.elevation);
  return card("LOCATION", fields);
}

std::string job(const Stage& stage) {
  return "JOB\n" + card("REPORT", stage.report) + card("MESSAGES", stage.messages);
}

// Stage 1: the upper air extracted from the FSL file, the surface file checked by QA. 24142 needs
// the elevation and takes the surface period. Every release is given the surface station's
// elevation: without it 11059 and 16216 take a missing station pressure from the sea-level
// pressure as it is, which is far too high at a high station.
std::string extraction(const RunPlan& plan, const Route& route) {
  const bool current = plan.release == Release::k24142;
  std::string text = "UPPERAIR\n" + card("DATA", route.upper_air_file + "  FSL") +
                     card("EXTRACT", route.upper_air_extract) + card("QAOUT", route.upper_air_qa) +
                     xdates(plan.upper_air_first, plan.upper_air_last) +
                     location(plan.upper_air, current);
  text += "SURFACE\n" + card("EXTRACT", route.surface_file) + card("QAOUT", route.surface_qa);
  if (current) text += xdates(plan.surface_first, plan.surface_last);
  return text + location(plan.surface, true);
}

std::string metprep(const RunPlan& plan, const Route& route) {
  std::string text = "METPREP\n";
  if (!route.merged.empty()) {
    text += card("DATA", route.merged);
  } else {
    // 24142 would otherwise cover the upper-air window, which is wider by a day on either side.
    text += xdates(plan.surface_first, plan.surface_last);
  }
  text += card("NWS_HGT", "WIND  " + number_text(plan.anemometer_height));
  text += card("METHOD", "REFLEVEL  SUBNWS");
  // The morning sounding, whatever the longitude: the default 12 UTC sounding is late evening
  // east of about 90 degrees east. The window around sunrise is the one chosen from the data.
  text += card("METHOD", "UASELECT  SUNRIS");
  if (plan.window) {
    text += card("UAWINDOW",
                 std::to_string(plan.window->begin) + "  " + std::to_string(plan.window->end));
  }
  // 11059 and 16216 take every hour of the converter's file as ASOS; 24142 reads the flag.
  if (!plan.asos) text += card("METHOD", "ASOS_ADJ  NO_ADJ");
  const SiteTable& site = plan.site;
  text += card("FREQ_SECT", std::string(period_keyword(site.periods)) + "  " +
                                std::to_string(site.sectors.size()));
  for (std::size_t n = 0; n < site.sectors.size(); ++n) {
    text += card("SECTOR", std::to_string(n + 1) + "  " + number_text(site.sectors[n].start) +
                               "  " + number_text(site.sectors[n].end));
  }
  // Period by period, each with its sectors in order, as AERMET 11059 and 16216 want them.
  for (int period = 1; period <= period_count(site.periods); ++period) {
    for (std::size_t n = 1; n <= site.sectors.size(); ++n) {
      const SiteCharacteristics& v = site.at(period, static_cast<int>(n));
      text += card("SITE_CHAR", std::to_string(period) + "  " + std::to_string(n) + "  " +
                                    number_text(v.albedo) + "  " + number_text(v.bowen) + "  " +
                                    number_text(v.roughness));
    }
  }
  text += card("OUTPUT", route.surface_output);
  text += card("PROFILE", route.profile_output);
  return text;
}

std::vector<std::string> texts_24142(const RunPlan& plan, const Route& route) {
  return {job(route.stages[0]) + extraction(plan, route) + metprep(plan, route)};
}

std::vector<std::string> texts_older(const RunPlan& plan, const Route& route) {
  const std::string stage1 = job(route.stages[0]) + extraction(plan, route);
  const std::string stage2 =
      job(route.stages[1]) + "UPPERAIR\n" + card("QAOUT", route.upper_air_qa) + "SURFACE\n" +
      card("QAOUT", route.surface_qa) + "MERGE\n" + card("OUTPUT", route.merged) +
      xdates(plan.surface_first, plan.surface_last);
  const std::string stage3 = job(route.stages[2]) + metprep(plan, route);
  return {stage1, stage2, stage3};
}

}  // namespace

// 24142 reads four-digit years. 11059 and 16216 read the converter's two-line file, whose year is
// the difference from 2000 in two digits, and keep years in two digits themselves: 11059 takes
// 50 to 99 as 1950 to 1999, and 16216 refuses 2049 and later.
Route route_for(Release release) {
  Route route;
  if (release == Release::k24142) {
    route.upper_air_file = "upperair.fsl";
    route.surface_file = "surface.ext";
    route.control_file_argument = true;
    route.stages = {
        {qa::LineCode::kStagesOneAndTwo, "aermet.inp", "aermet.rpt", "aermet.msg", "aermet.log"}};
    route.surface_output = "aermet.sfc";
    route.profile_output = "aermet.pfl";
    route.upper_air_extract = "ua_extract.txt";
    route.upper_air_qa = "ua_qaout.txt";
    route.surface_qa = "sf_qaout.txt";
    return route;
  }
  route.upper_air_file = "UPPERAIR.OUT";
  route.surface_file = "SURFACE.OUT";
  route.control_copy = "AERMET.INP";
  route.stages = {
      {qa::LineCode::kStageOne, "STAGE1.INP", "STAGE1.RPT", "STAGE1.MSG", "STAGE1.LOG"},
      {qa::LineCode::kStageTwo, "STAGE2.INP", "STAGE2.RPT", "STAGE2.MSG", "STAGE2.LOG"},
      {qa::LineCode::kStageThree, "STAGE3.INP", "STAGE3.RPT", "STAGE3.MSG", "STAGE3.LOG"}};
  route.surface_output = "AERMET.SFC";
  route.profile_output = "AERMET.PFL";
  route.upper_air_extract = "UA_EXTRACT.TXT";
  route.upper_air_qa = "UA_QAOUT.TXT";
  route.surface_qa = "SF_QAOUT.TXT";
  route.merged = "MERGED.TXT";
  return route;
}

std::vector<std::string> control_texts(const RunPlan& plan, const Route& route) {
  return plan.release == Release::k24142 ? texts_24142(plan, route) : texts_older(plan, route);
}

}  // namespace korvadelin::aermet
