// The korvadelin-qa command: a quality report of the conversion of the station files it is given.
#include "qa/qa_run.h"

int main(int argc, char** argv) { return korvadelin::qa::run_qa(argc, argv); }
