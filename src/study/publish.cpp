// Writing the study's report.
#include "study/publish.h"

#include <set>

#include "documents/json_values.h"
#include "pictures/drawing.h"
#include "study/page.h"
#include "study/pictures.h"
#include "study/study_json.h"

namespace study {
namespace {

// Relies on the order of scaling_figures: iterations, seconds, seconds per unknown. Reordering
// them there would put the wrong picture under a file's name. The data and the page are no
// pictures and give an empty text.
std::string picture(StudyContent content, const StudyRecord& record) {
  const auto figures = scaling_figures();
  switch (content) {
    case StudyContent::kIterations: return scaling_picture(record, figures[0]);
    case StudyContent::kSeconds: return scaling_picture(record, figures[1]);
    case StudyContent::kPerUnknown: return scaling_picture(record, figures[2]);
    case StudyContent::kSpeedup: return speedup_picture(record);
    case StudyContent::kData:
    case StudyContent::kPage: break;
  }
  return "";
}

}  // namespace

std::variant<StudyReport, std::string> StudyReport::open(const std::string& path) {
  report::Claimed claimed = report::Directory::claim(path);
  if (!claimed.directory) return claimed.refusal;
  const report::Directory::Read read = claimed.directory->read("study.json");
  if (!read.failure.empty()) return "cannot read " + path + "/study.json: " + read.failure;
  StudyRecord record;
  // No content and no failure means that no study is there yet, and the record stays empty.
  if (read.content) {
    auto found = read_study(*read.content);
    if (const auto* why = std::get_if<std::string>(&found))
      return path + "/study.json cannot be merged with: " + *why;
    record = std::move(std::get<StudyRecord>(found));
  }
  return StudyReport(std::move(*claimed.directory), std::move(record));
}

std::optional<std::string> StudyReport::write_data(const StudyRecord& record) const {
  const auto failure = directory_.write("study.json", documents::json_text(study_document(record)));
  if (!failure) return std::nullopt;
  return "varno-study: cannot write " + path() + "/study.json: " + *failure;
}

// Merges into a copy and leaves record_ as it was read. The caller passes all grids so far each
// time, and write merges them once more at the end; were record_ changed here, each call would add
// another entry to its studies.
std::optional<std::string> StudyReport::keep(const StudyFacts& facts,
                                             const std::vector<GridResult>& grids) const {
  StudyRecord so_far = record_;
  merge(so_far, facts, grids);
  return write_data(so_far);
}

// Merges first, so that the data, the pictures and the page all come from the same record. The
// page comes last because it needs to know which pictures failed; a failure is collected and the
// other files are still tried.
std::vector<std::string> StudyReport::write(StudyFacts facts, std::vector<GridResult> grids) {
  merge(record_, std::move(facts), std::move(grids));
  std::vector<std::string> failures;
  auto written = [&](const std::string& name, const std::optional<std::string>& failure) {
    if (failure) failures.push_back("varno-study: cannot write " + path() + "/" + name + ": " + *failure);
  };
  // Declared outside the block because the drawing's failure callbacks hold a reference to it, and
  // the page reads it once the drawing is gone.
  std::set<std::string> missing;
  {
    // The drawing processes start here, from the study as it now stands: a
    // job names the picture, and they draw it from the record they have.
    pictures::Drawing drawing([this](std::string_view job) -> std::optional<std::string> {
      // A job is one character for the content and then the file's name, as put together in the
      // loop below; the two places must change together.
      const auto content = static_cast<StudyContent>(job[0]);
      const std::string name(job.substr(1));
      const std::string failure = "varno-study: cannot draw " + path() + "/" + name;
      // Set for each job, so that a fatal error in the plotting library is reported with the name
      // of the picture being drawn.
      pictures::on_fatal_plotting_error([failure](const std::string& words) {
        pictures::Drawing::tell(failure + ": the plotting library failed: " + words);
      });
      const auto written = directory_.write(name, picture(content, record_));
      if (!written) return std::nullopt;
      return "varno-study: cannot write " + path() + "/" + name + ": " + *written;
    });
    for (const StudyFile& file : study_files()) {
      if (!has_file(record_, file)) continue;
      const std::string name = file.name;
      // The data is written directly, by this process, and the page is passed over here;
      // everything else goes to a drawing process.
      if (file.content == StudyContent::kData) {
        if (const auto failure = write_data(record_)) failures.push_back(*failure);
      } else if (file.content != StudyContent::kPage) {
        // The callbacks can run after this turn of the loop, so they hold their own copy of the
        // name.
        drawing.start({[content = file.content, name](const pictures::Drawing::Put& put) {
                         put(std::string(1, static_cast<char>(content)) + name);
                       },
                       "varno-study: cannot draw " + path() + "/" + name,
                       [&missing, name](const std::string&) { missing.insert(name); }});
      }
    }
    // Both the failures and the set of missing pictures are complete only after this.
    drawing.wait_all();
    for (const std::string& line : drawing.failures()) failures.push_back(line);
  }
  written("study.html", directory_.write("study.html", study_page(record_, missing)));
  return failures;
}

}  // namespace study
