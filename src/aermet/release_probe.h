// Which AERMET release an executable is, and the route korvadelin-aermet takes for it. The
// program is run once in a private scratch folder on a control file that asks only for an
// extraction from an empty file; every release then names itself in its report or on its
// console ("AERMET Version  16216", "AERMET VERSION  24142"), and the folder is removed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "aermet/options.h"

namespace korvadelin::aermet {

// The releases tested with korvadelin-aermet; 24142 and later share the 24142 code line and
// input formats, as far as is known.
inline constexpr int kNewestTested = 24142;

// The release number that a report or console text names, if any.
std::optional<int> release_named_in(std::string_view text);

// The bound of time of the probe, unless --stage-timeout gives a smaller one: the job has
// nothing to do, and every release ends it in well under a second.
inline constexpr int kProbeSeconds = 30;

// Runs `executable` as above and returns the release it names, or nullopt when it names none.
// Throws AermetError when the program cannot be started, does not end within `bound_seconds`
// (0: no bound), or the scratch folder cannot be made.
std::optional<int> probe_release(const std::string& executable, int bound_seconds);

struct ReleaseChoice {
  Release release = Release::k24142;
  bool untested = false;  // the program is a release the project has not tested
  std::string error;      // not empty: the run cannot go on, in English and Chinese
  std::string note;       // what was chosen and why, English line then Chinese line
};

// The route for the program's own release `named` (when it named one) and `given` --release.
ReleaseChoice choose_release(std::optional<int> named, std::optional<Release> given);

}  // namespace korvadelin::aermet
