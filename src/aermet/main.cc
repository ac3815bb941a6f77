// The korvadelin-aermet command: AERMET's input and control files from the two station files, and
// optionally the AERMET run itself.
#include "aermet/aermet_run.h"

int main(int argc, char** argv) { return korvadelin::aermet::run_aermet(argc, argv); }
