// The study's files and its page: study.json, the pictures, and study.html
// that shows them with a table of every run, grid by grid.
#pragma once

#include <set>
#include <span>
#include <string>

#include "study/results.h"

namespace study {

// A file of the study's report, and what makes its content.
enum class StudyContent { kData, kIterations, kSeconds, kPerUnknown, kSpeedup, kPage };
struct StudyFile {
  StudyContent content;
  const char* name;
  const char* alt;  // a picture's words for a reader who cannot see it; empty for the others
};
// Every file, in the order they are written: the data, the pictures, the page.
std::span<const StudyFile> study_files();
// Whether the record has the file: the speed-ups only with scaling runs.
bool has_file(const StudyRecord& record, const StudyFile& file);

// The page: each study's facts, the key to its words, the pictures (one in
// `missing` could not be written, and is named instead), and every run.
std::string study_page(const StudyRecord& record, const std::set<std::string>& missing);

}  // namespace study
