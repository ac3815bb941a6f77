// The korvadelin-aermet command: AERMET's input and control files from the two station files, and
// optionally the AERMET run itself.
#include "aermet/aermet_run.h"
#include "run/program.h"

int main(int argc, char** argv) {
  return korvadelin::run_program(korvadelin::aermet::kAermetProgram, argc, argv);
}
