// The completeness check in words: the .SFC's header, what its two figures count (AERMOD's,
// after substitution, and the observed hours before it), a line per calendar quarter, the faults on
// which AERMOD would stop and the quarters under the bound, each line in English followed by its
// Traditional Chinese line; and what it comes to for the exit status.
#pragma once

#include <string>

#include "aermet/completeness.h"

namespace korvadelin::aermet {

// `sfc_name` and `pfl_name` name the two files in the lines that point at one of their lines.
std::string completeness_report(const Completeness& completeness, const std::string& sfc_name,
                                const std::string& pfl_name);

enum class CompletenessVerdict {
  kComplete,    // every quarter at or above the bound
  kIncomplete,  // AERMOD reads every hour, but a quarter is under the bound, as AERMOD counts
                // it or before substitution
  kUnsound,     // AERMOD would stop, or the files do not match
};
CompletenessVerdict completeness_verdict(const Completeness& completeness);

}  // namespace korvadelin::aermet
