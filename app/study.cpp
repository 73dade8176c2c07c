// The varno-study executable: the study of grids past the screen's limit,
// on one process or, under mpiexec, on many.
#include "study/study.h"

int main(int argc, char** argv) { return study::study_main(argc, argv, VARNO_VERSION); }
