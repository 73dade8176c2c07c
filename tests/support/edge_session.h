// A session's report of grids at the edges, for the tests of its files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "record/facts.h"
#include "report/report.h"
#include "scratch_directory.h"
#include "session.h"
#include "solvers/observer.h"

// The session's report of grids at the edges, Gauss-Seidel on the 10 by 10
// grid broken off before its first iteration by a key typed ahead.
class EdgeSession : public ::testing::Test {
 protected:
  const ScratchDirectory scratch{"varno-pages"};
  const std::filesystem::path& directory = scratch.path();
  void SetUp() override {
    record::SessionFacts facts;
    facts.version = "test";
    std::optional<report::Report> report;
    report.emplace(std::move(report::Directory::claim(directory).directory.value()), facts);
    std::optional<solvers::Observing> observing(&report->observer());
    bool typed = false;
    run_session("3,3\nnn3,80\nnn80,3\nnn10,10\nnn12,12\nnn20,5\nnn\n",
                {.coprocessor = true, .queued_keys = "", .on_change = [&](pc::Machine& m) {
                   const int row = m.shown_cursor().row;
                   if (!typed && row >= 2 && m.row_text(row - 1) == "solving using Gauss-Seidel" &&
                       m.row_text(row - 2) == "number of grid points=10*10= 100") {
                     m.type_key(' ');
                     typed = true;
                   }
                 }});
    observing.reset();
    report->finish();
    EXPECT_TRUE(report->failures().empty());
  }
  std::string text(const std::string& name) const {
    std::ifstream file(directory / name);
    return {std::istreambuf_iterator<char>(file), {}};
  }
};

// A number as printf writes it in `format`, a dash for null.
inline std::string printed(const nlohmann::json& value, const char* format) {
  if (value.is_null()) return "&ndash;";
  char text[64];
  std::snprintf(text, sizeof text, format, value.get<double>());
  return text;
}

// "004-10x10": the start of the file names of the session's grid `number`.
inline std::string grid_stem(std::size_t number, const nlohmann::json& grid) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "%03zu-%dx%d", number, grid["nx"].get<int>(),
                grid["ny"].get<int>());
  return stem;
}
