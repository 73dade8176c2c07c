// A front end for tests and benchmarks: answers every wait for a key from a
// script (Enter once it runs out), counts the keyboard polls and lets a test
// act at each one, the way keys typed during a solver run would arrive.
#pragma once

#include <functional>
#include <string>

#include "pc/machine.h"

struct ScriptedHost : pc::Host {
  std::string answers;
  std::function<void(pc::Machine&, int poll)> on_poll = [](pc::Machine&, int) {};
  int polls = 0;
  std::size_t next = 0;

  void fetch_keys(pc::Machine& machine, bool wait) override {
    if (!wait) return on_poll(machine, ++polls);
    if (next < answers.size()) machine.type_key(static_cast<std::uint8_t>(answers[next++]));
    else machine.end_input();
  }
};
