// The korvadelin command: converts the station files named on its command line.
#include "run/program.h"
#include "run/run.h"

int main(int argc, char** argv) {
  return korvadelin::run_program(korvadelin::kConverterProgram, argc, argv);
}
