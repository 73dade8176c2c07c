// The transcript front end: input bytes as keys, screen rows as lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/screen_text.h"
#include "frontend/transcript.h"
#include "pc/machine.h"

namespace {

TEST(Transcript, BytesBecomeKeysWithOneEnterPerLineEnd) {
  const std::string input = "a\r\nb\rc\n\x01";
  std::size_t next = 0;
  frontend::Transcript t([&]() -> int { return next < input.size() ? input[next++] : -1; },
                         [](std::string_view) {});
  pc::Machine m(t);
  EXPECT_FALSE(m.key_waiting());  // a poll never reads the input
  std::vector<int> keys;
  for (int i = 0; i < 8; ++i) keys.push_back(m.wait_key());
  EXPECT_EQ(keys, (std::vector<int>{'a', 0x0D, 'b', 0x0D, 'c', 0x0D, 0x01, 0x0D}));
}

TEST(Transcript, RowsAreWrittenAsGlyphsWithoutTrailingBlanks) {
  std::vector<pc::Cell> row(80, 0x0720);
  const std::uint8_t codes[] = {'A', 0x00, 0x01, 0xE1, 0xDB, 0x7F};
  for (int i = 0; i < 6; ++i) row[i] = static_cast<pc::Cell>(0x0700 | codes[i]);
  EXPECT_EQ(frontend::row_as_text(row), "A ☺ß█⌂");
  row.assign(80, 0x0700);  // code 00h is a blank, as a cursor key's echo shows
  EXPECT_EQ(frontend::row_as_text(row), "");
  row[0] = 0x0741;
  EXPECT_EQ(frontend::row_as_text(row), "A");
}

}  // namespace
