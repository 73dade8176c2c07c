// What the pages share: text from outside the program reaches the files as
// valid UTF-8, and the page escapes it.
#include "documents/page_parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "pc/machine.h"
#include "problem.h"
#include "recorded_grid.h"
#include "report_session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The controls a text holds, as raw bytes: those of C0 but the line end,
// DEL, and C1's as UTF-8 (C2 80 to C2 9F).
std::string raw_controls(const std::string& text) {
  std::string found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const bool c1 = byte == 0xC2 && next >= 0x80 && next < 0xA0;
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || c1)
      found += text.substr(i, byte == 0xC2 ? 2 : 1);
  }
  return found;
}

// Text from outside the program reaches the files as valid UTF-8, each byte
// that is no part of a character replaced; the JSON keeps every character
// and escapes the controls, and the page escapes HTML's characters and
// shows each control as a message would.
TEST(PageParts, AProcessorNameFromOutside) {
  struct Case {
    const char* processor;
    const char* in_json;  // as it reads back
    const char* on_page;
  };
  const Case cases[] = {
      {"CPU \xff\xfe <fast> & \"new\"", "CPU \uFFFD\uFFFD <fast> & \"new\"",
       "CPU \uFFFD\uFFFD &lt;fast&gt; &amp; &quot;new&quot;"},
      {"Evil\x1b[31mRed\x01x\x7fy\xc2\x9bz\tCPU\r\n", "Evil\x1b[31mRed\x01x\x7fy\xc2\x9bz\tCPU\r\n",
       "Evil\\x1b[31mRed\\x01x\\x7fy\\xc2\\x9bz\\tCPU\\r\\n"},
  };
  pc::Machine machine;
  const pc::Machine::Use use(machine);
  Problem p;
  p.grid(3, 3);
  for (const Case& c : cases) {
    const ScratchDirectory scratch("varno-report");
    const fs::path& directory = scratch.path();
    record::SessionFacts facts = facts_of_a_test();
    facts.processor = c.processor;
    {
      report::Report named(claimed(directory.string()), facts);
      record_grid(named.observer(), p);
      named.finish();
      EXPECT_TRUE(named.failures().empty());
    }
    std::ifstream session(directory / "session.json");
    const std::string data{std::istreambuf_iterator<char>(session), {}};
    EXPECT_EQ(json::parse(data)["processor"], c.in_json);
    EXPECT_EQ(raw_controls(data), "") << c.processor;
    for (const char* name : {"index.html", "001-3x3.html"}) {
      std::ifstream page(directory / name);
      const std::string html{std::istreambuf_iterator<char>(page), {}};
      EXPECT_NE(html.find(c.on_page), std::string::npos) << name << ": " << c.processor;
      EXPECT_EQ(raw_controls(html), "") << name << ": " << c.processor;
      EXPECT_NO_THROW(json(html).dump()) << "the page is valid UTF-8";
    }
  }
}

// A paced session's pages say its pace with its facts, and that the
// analysis's runs were not paced; an unpaced one's say nothing of a pace.
TEST(PageParts, APacedSessionSaysItsPace) {
  record::SessionFacts facts = facts_of_a_test();
  EXPECT_EQ(documents::page_start("t", facts).find("pace"), std::string::npos);
  facts.pace = 50;
  const std::string page = documents::page_start("t", facts);
  const std::string said =
      "; the solvers paced at 50 thousand floating-point operations a second (--pace), the "
      "analysis's runs off the screen unpaced</p>";
  EXPECT_NE(page.find(said), std::string::npos) << page;
}

}  // namespace
