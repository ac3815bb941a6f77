// The check of a run folder on its own (--check DIR): its .SFC and .PFL, made by an earlier run
// or by hand, read as AERMOD will read them, with completeness.csv written beside them.
#pragma once

#include <string>

namespace korvadelin::aermet {

// Checks the folder `dir` and returns the exit status of its completeness verdict. Throws
// AermetError when the folder or its files cannot be read, or it holds no single .SFC and .PFL.
int check_run_folder(const std::string& dir);

}  // namespace korvadelin::aermet
