#pragma once
// Jobs run as processes of this program (the game keeps its state per process, so one
// process plays one run at a time), at most `parallel` at once, each watched by a thread.
#include <string>
#include <vector>

namespace schedule {

// Runs this program once per argument list and gives back what each wrote on its standard
// output, in the order of `jobs`.
std::vector<std::string> runJobs(const std::vector<std::vector<std::string>>& jobs, int parallel);

}  // namespace schedule
