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

// Text from outside the program reaches the files as valid UTF-8, each byte
// that is no part of a character replaced, and the page escapes it.
TEST(PageParts, AProcessorNameThatIsNoUtf8) {
  pc::Machine machine;
  const pc::Machine::Use use(machine);
  Problem p;
  p.grid(3, 3);
  const ScratchDirectory scratch("varno-report");
  const fs::path& directory = scratch.path();
  record::SessionFacts facts = facts_of_a_test();
  facts.processor = "CPU \xff\xfe <fast> & \"new\"";
  {
    report::Report named(claimed(directory.string()), facts);
    record_grid(named.observer(), p);
    named.finish();
    EXPECT_TRUE(named.failures().empty());
  }
  std::ifstream session(directory / "session.json");
  EXPECT_EQ(json::parse(session)["processor"], "CPU \uFFFD\uFFFD <fast> & \"new\"");
  std::ifstream page(directory / "index.html");
  const std::string html{std::istreambuf_iterator<char>(page), {}};
  EXPECT_NE(html.find("CPU \uFFFD\uFFFD &lt;fast&gt; &amp; &quot;new&quot;"), std::string::npos);
  EXPECT_NO_THROW(json(html).dump()) << "the page is valid UTF-8";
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
