// The korvadelin-aermet run: the command line, the station files converted by the converter's
// rules into AERMET's inputs for the chosen release, the control files, and with --run the
// stages run and judged. Console lines are in English, each with a Traditional Chinese line.
#pragma once

namespace korvadelin::aermet {

int run_aermet(int argc, const char* const* argv);

}  // namespace korvadelin::aermet
