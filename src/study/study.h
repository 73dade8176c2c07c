// The study of grids past the screen's limit (varno-study): reads the
// command line, refuses what will not fit before anything runs, runs each
// method on each grid on the processes of the MPI run, shows each result
// as it comes, and writes the report once the processes are done.
#pragma once

namespace study {

// The whole study; its exit status: 0, or 2 for a command line or a size
// refused, 1 when the report cannot be written.
int study_main(int argc, char** argv, const char* version);

}  // namespace study
