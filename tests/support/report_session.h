// What the tests of a report's files share: a directory claimed for a
// test's report, the facts of a test session, and a fixture that installs a
// report for the sessions of one test and reads back its JSON files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "record/facts.h"
#include "report/files.h"
#include "report/report.h"
#include "scratch_directory.h"
#include "solvers/observer.h"

// The directory at `path`, claimed for a test's report.
inline report::Directory claimed(const std::string& path) {
  report::Claimed claim = report::Directory::claim(path);
  EXPECT_EQ(claim.refusal, "");
  return std::move(claim.directory.value());
}

// The facts of a session as the tests give them.
inline record::SessionFacts facts_of_a_test() {
  record::SessionFacts facts;
  facts.version = VARNO_VERSION;
  facts.started = "2026-12-22T12:00:00+0000";
  facts.processor = "cpu";
  return facts;
}

// A single-precision value of a JSON file.
inline float as_single(const nlohmann::json& value) {
  return static_cast<float>(value.get<double>());
}

// A fresh report directory, removed afterwards, and the report installed
// for the sessions of one test.
class ReportTest : public ::testing::Test {
 protected:
  const ScratchDirectory scratch{"varno-report"};
  const std::filesystem::path& directory = scratch.path();
  std::optional<report::Report> report;
  std::optional<solvers::Observing> observing;

  void SetUp() override {
    report.emplace(claimed(directory.string()), facts_of_a_test());
    observing.emplace(&report->observer());
  }
  void TearDown() override {
    observing.reset();
    report.reset();  // its pictures drawn
  }
  nlohmann::json read(const std::string& name) const {
    std::ifstream file(directory / name);
    return nlohmann::json::parse(file);
  }
};
