// The facts of a session: this build's compiler, type and flags, among them
// the one that keeps the arithmetic in order, and the start's local time.
#include "record/facts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(Facts, TheBuildAndTheStart) {
  const record::SessionFacts facts = record::session_facts("9.8.7");
  EXPECT_EQ(facts.version, "9.8.7");
  EXPECT_TRUE(facts.compiler.starts_with("GNU ") || facts.compiler.starts_with("Clang "))
      << facts.compiler;
  EXPECT_FALSE(facts.build_type.empty());
  EXPECT_NE(facts.flags.find("-ffp-contract=off"), std::string::npos) << facts.flags;
  EXPECT_TRUE(std::regex_match(facts.started,
                               std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}"
                                          "[+-][0-9]{4}")))
      << facts.started;
  EXPECT_FALSE(facts.processor.empty());
}

}  // namespace
