// The coprocessor probe: the words it accepts and the real unit.
#include <gtest/gtest.h>

#include "main/has87.h"
#include "pc/machine.h"

namespace {

TEST(Has87, AnswersOnlyForTheInitialisedWords) {
  EXPECT_TRUE(varno::control_word_answers(0x037F));
  EXPECT_TRUE(varno::control_word_answers(0xE37F));  // bits 13 to 15 and 6, 7 ignored
  EXPECT_TRUE(varno::control_word_answers(0x033F));
  EXPECT_FALSE(varno::control_word_answers(0x0000));  // nothing stored
  EXPECT_FALSE(varno::control_word_answers(0x027F));  // 53-bit precision
  EXPECT_FALSE(varno::control_word_answers(0x137F));  // bit 12 set
  EXPECT_TRUE(varno::status_word_answers(0x0000));
  EXPECT_TRUE(varno::status_word_answers(0x4740));  // condition codes and bit 6 ignored
  EXPECT_FALSE(varno::status_word_answers(0x8000));  // busy
  EXPECT_FALSE(varno::status_word_answers(0x3800));  // stack top not 0
  EXPECT_FALSE(varno::status_word_answers(0x0001));  // invalid operation flagged
}

TEST(Has87, TheRealProbeFindsTheCoprocessor) {
  pc::Machine fitted;
  const pc::Machine::Use use_fitted(fitted);
  EXPECT_EQ(varno::HAS87(0), 1);
  pc::Machine without({.coprocessor_fitted = false});
  const pc::Machine::Use use_without(without);
  EXPECT_EQ(varno::HAS87(0), 0);
}

}  // namespace
