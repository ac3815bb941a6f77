// The korvadelin-qa command: a quality report of the conversion of the station files it is given.
#include "qa/qa_run.h"
#include "run/program.h"

int main(int argc, char** argv) {
  return korvadelin::run_program(korvadelin::qa::kQaProgram, argc, argv);
}
