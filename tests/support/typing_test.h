// A test on a fresh machine with no front end, with keys typed ahead.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pc/machine.h"

class TypingTest : public ::testing::Test {
 protected:
  pc::Machine machine;
  pc::Machine::Use use{machine};
  void type(const std::string& keys) {
    for (char key : keys) machine.type_key(static_cast<std::uint8_t>(key));
  }
};
