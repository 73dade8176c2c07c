// study.json: a record written and read back is the same record, a study
// merged in replaces only the runs it ran again, and a file that is not a
// study's is refused with its reason.
#include "study/study_json.h"

#include <gtest/gtest.h>

#include "documents/json_values.h"
#include "study_run.h"

namespace {

using study::Family;
using study::GridResult;
using study::RunResult;
using study::StudyRecord;

// A run with its optional figures filled in. The residual's count and times differ from the true
// error's (twice the iterations, 1.0 s against 0.5 s), so a writer or reader that mixed up the two
// would be caught. Callers that pass 0 iterations overwrite the counts afterwards.
RunResult run(Family family, study::Grid grid, int processes, std::int64_t iterations) {
  RunResult r = made_run(family, grid, processes, iterations, study::Timing{0.5, 0.4, 0.7, 5});
  r.residual.iterations = 2 * iterations;
  r.residual.seconds = study::Timing{1.0, 0.9, 1.2, 5};
  r.setup = {0.01, 0.01, 0.02, 10};
  r.iterations_made = 2 * iterations;
  r.final_error = 1e-4;
  r.final_residual = 1e-8;
  r.observed_factor = 0.99;
  r.memory_bytes = 123456789;
  return r;
}

// Facts of one study; only the process count varies. The values are positional and must follow the
// order of the struct's members.
study::StudyFacts facts(int processes) {
  return {{"1.2.0", "2027-01-01T12:00:00+0000", "a processor", "GNU 12", "Release", "-O3", std::nullopt},
          processes,
          "0.10 0.20 0.30"};
}

// One grid with three kinds of run: one that reached both targets, one cut short and one direct.
// Together they cover the fields that may be null. Merged into an empty record, they all belong to
// study 0.
StudyRecord sample() {
  StudyRecord record;
  GridResult grid{{82, 82}, 1, study::Scaling::sizes, 0.99, 1e-15, {}};
  grid.runs.push_back(run(Family::gauss_seidel, grid.grid, 1, 4654));
  RunResult capped = run(Family::sor, grid.grid, 1, 0);
  capped.capped = true;
  // Neither target was reached: no count and no time, only the extrapolated iterations and
  // seconds.
  capped.true_error = {std::nullopt, std::nullopt, 1600, 0.25};
  capped.residual = {std::nullopt, std::nullopt, 2900, 0.5};
  capped.failure = "";
  grid.runs.push_back(capped);
  RunResult direct = run(Family::cholesky, grid.grid, 1, 0);
  direct.kind = study::Kind::direct;
  // A direct method has no iterations to count, but the residual's times set by run stay.
  direct.true_error.iterations = direct.residual.iterations = std::nullopt;
  grid.runs.push_back(direct);
  study::merge(record, facts(1), {grid});
  return record;
}

TEST(StudyJson, ReadsBackWhatItWrote) {
  const StudyRecord record = sample();
  const std::string text = documents::json_text(study::study_document(record));
  const auto read = study::read_study(text);
  // The message is evaluated only when the assertion fails; on success std::get would throw, as
  // the variant then holds the record.
  ASSERT_TRUE(std::holds_alternative<StudyRecord>(read)) << std::get<std::string>(read);
  // Written again, the record read gives the very same text.
  EXPECT_EQ(documents::json_text(study::study_document(std::get<StudyRecord>(read))), text);

  const auto document = nlohmann::json::parse(text);
  const auto& runs = document.at("runs");
  ASSERT_EQ(runs.size(), 3u);
  // The fields the study's readers rely on, with their meanings.
  EXPECT_EQ(runs[0].at("method"), "gauss_seidel");
  // The unknowns are the interior nodes: 82 a side less the two on the boundary.
  EXPECT_EQ(runs[0].at("unknowns"), 80 * 80);
  EXPECT_EQ(runs[0].at("true_error_iterations"), 4654);
  // The plain iterations and solve_seconds are those to the residual's target, here 9308 and 1.0;
  // the true error's have keys of their own.
  EXPECT_EQ(runs[0].at("iterations"), 2 * 4654);
  EXPECT_EQ(runs[0].at("solve_seconds"), 1.0);
  EXPECT_EQ(runs[0].at("true_error_seconds"), 0.5);
  EXPECT_EQ(runs[0].at("memory_bytes"), 123456789);
  EXPECT_EQ(runs[0].at("capped"), false);
  // The key must be there and be null, since at() throws for a missing one.
  EXPECT_TRUE(runs[0].at("extrapolated").is_null());
  EXPECT_EQ(runs[1].at("method"), "sor_1.5");
  EXPECT_EQ(runs[1].at("capped"), true);
  EXPECT_TRUE(runs[1].at("true_error_iterations").is_null());
  EXPECT_EQ(runs[1].at("extrapolated").at("true_error_iterations"), 1600);
  EXPECT_EQ(runs[2].at("method"), "cholesky_cholmod");
  EXPECT_TRUE(runs[2].at("iterations").is_null());
  EXPECT_TRUE(document.at("scaling").at("iterations").is_object());
  EXPECT_TRUE(document.at("scaling").at("seconds").is_object());
}

TEST(StudyJson, AMergedStudyReplacesOnlyWhatItRanAgain) {
  // The record starts with study 0 and its three runs. The merge brings Gauss-Seidel again on the
  // same grid and process count, which takes the old run's place, and a run on two processes,
  // which gets a grid entry of its own.
  StudyRecord record = sample();
  GridResult again{{82, 82}, 1, study::Scaling::sizes, 0.99, 1e-15, {}};
  again.runs.push_back(run(Family::gauss_seidel, again.grid, 1, 4000));
  GridResult two{{82, 82}, 2, study::Scaling::strong, 0.99, 1e-15, {}};
  two.runs.push_back(run(Family::gauss_seidel, two.grid, 2, 4700));
  study::merge(record, facts(2), {again, two});
  ASSERT_EQ(record.studies.size(), 2u);
  ASSERT_EQ(record.grids.size(), 2u);
  const GridResult& first = record.grids[0];
  // Still three, not four: the repeated run was replaced, not appended.
  ASSERT_EQ(first.runs.size(), 3u);
  EXPECT_EQ(first.runs[0].method, "gauss_seidel");
  EXPECT_EQ(first.runs[0].true_error.iterations, 4000);  // the new run
  // A run names its study by index into record.studies, so 1 is the study just merged and 0 the
  // sample's.
  EXPECT_EQ(first.runs[0].study, 1);
  EXPECT_EQ(first.runs[1].method, "sor_1.5");  // the old ones kept, in the methods' order
  EXPECT_EQ(first.runs[1].study, 0);
  // On more than one process Gauss-Seidel is a process-local SOR with factor 1, and is named so.
  EXPECT_EQ(record.grids[1].runs[0].method, "local_sor_1");
}

TEST(StudyJson, RefusesWhatIsNoStudy) {
  struct Case {
    std::string text, reason;
  };
  // The cases fail one stage later each time: parsing, the program's name, then a required key.
  // The last reason carries the JSON library's own message word for word, so a library that words
  // it differently changes the expected text.
  const Case cases[] = {
      {"not json", "it is not JSON"},
      {"{\"program\": \"varno\"}", "it is not as this program writes it (it is not a study's)"},
      {"{\"program\": \"varno-study\", \"studies\": []}",
       "it is not as this program writes it ([json.exception.out_of_range.403] key 'grids' not found)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = study::read_study(c.text);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(std::get<std::string>(read), c.reason);
  }
  // A run that names a study the file does not have.
  auto document = nlohmann::json::parse(documents::json_text(study::study_document(sample())));
  // The sample has a single study, so 0 is the only valid index. The rest of the document is as
  // written, which leaves this index as the sole cause of the refusal.
  document["runs"][0]["study"] = 7;
  const auto read = study::read_study(document.dump());
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_EQ(std::get<std::string>(read), "it is not as this program writes it (a run names no study)");
}

}  // namespace
