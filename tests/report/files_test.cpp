// The report's directory: held by one session, and files written in it that
// no link can redirect, planted under any name the session could use or with
// the directory itself swapped for a link.
#include "report/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "scratch_directory.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

std::set<std::string> names_in(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// A scratch folder holding the report's directory and a file outside it
// that links in the directory point at.
class Files : public ::testing::Test {
 protected:
  const ScratchDirectory made{"varno-files"};
  const fs::path scratch = made.path(), directory = scratch / "report",
                 outside = scratch / "outside";
  void SetUp() override { put(outside, "not the report's\n"); }
};

// The letters of temporary names, taken in turn from `names`, the last one
// again and again.
report::Directory::Letters in_turn(std::vector<std::string> names) {
  return [names, next = std::size_t{0}]() mutable {
    return names[std::min(next++, names.size() - 1)];
  };
}

TEST_F(Files, NoLinkIsFollowed) {
  struct Case {
    const char* name;
    std::vector<std::string> links;    // planted in the directory, to the outside file
    std::vector<std::string> letters;  // of the temporary names, in turn
    const char* failure;               // none when the file is written
  };
  const Case cases[] = {
      {"a link under the file's name is replaced", {"001-3x3.json"}, {"AAAAAAAA"}, nullptr},
      {"a link under the temporary name is passed by",
       {"001-3x3.json.tmp-AAAAAAAA"},
       {"AAAAAAAA", "BBBBBBBB"},
       nullptr},
      {"a link under every temporary name tried",
       {"001-3x3.json.tmp-AAAAAAAA"},
       {"AAAAAAAA"},
       "File exists"},
  };
  for (const Case& c : cases) {
    fs::create_directory(directory);
    report::Claimed claim = report::Directory::claim(directory, in_turn(c.letters));
    ASSERT_TRUE(claim.directory) << c.name << ": " << claim.refusal;
    for (const std::string& link : c.links) fs::create_symlink(outside, directory / link);
    const auto failure = claim.directory->write("001-3x3.json", "{}\n");
    EXPECT_EQ(failure.value_or(""), c.failure ? c.failure : "") << c.name;
    EXPECT_EQ(contents(outside), "not the report's\n") << c.name;
    std::set<std::string> left(c.links.begin(), c.links.end());
    if (!c.failure) {
      left.insert("001-3x3.json");
      EXPECT_FALSE(fs::is_symlink(directory / "001-3x3.json")) << c.name;
      EXPECT_EQ(contents(directory / "001-3x3.json"), "{}\n") << c.name;
    }
    EXPECT_EQ(names_in(directory), left) << c.name << ": no temporary file left";
    fs::remove_all(directory);
  }
}

// A file written piece by piece, larger than the writer's buffer and with
// a piece larger than it, keeps the whole write's safety: links planted are
// not followed, a content that cannot be made or a file that cannot be
// written leaves nothing behind, and the failure is named.
TEST_F(Files, AFileWrittenPieceByPiece) {
  std::vector<std::string> pieces;
  for (int i = 0; i < 3000; ++i) pieces.push_back(std::string(1 + i % 97, 'a' + i % 26) + "\n");
  pieces.push_back(std::string(200'000, 'z'));
  pieces.push_back("the end\n");
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  struct Case {
    const char* name;
    std::vector<std::string> letters;  // of the temporary names, in turn
    std::size_t throws_at;             // the piece whose making fails; past the end for none
    rlim_t size_limit;                 // the largest file the process may write
    const char* failure;               // none when the file is written
  };
  const Case cases[] = {
      {"written, the links replaced or passed by",
       {"AAAAAAAA", "BBBBBBBB"},
       pieces.size(),
       RLIM_INFINITY,
       nullptr},
      {"a link under every temporary name tried",
       {"AAAAAAAA"},
       pieces.size(),
       RLIM_INFINITY,
       "File exists"},
      {"its making fails half way", {"BBBBBBBB"}, 1500, RLIM_INFINITY, nullptr},
      {"too large to be written", {"BBBBBBBB"}, pieces.size(), 100'000, "File too large"},
  };
  const auto ignored = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  rlimit limits{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limits), 0);
  for (const Case& c : cases) {
    fs::create_directory(directory);
    report::Claimed claim = report::Directory::claim(directory, in_turn(c.letters));
    ASSERT_TRUE(claim.directory) << c.name << ": " << claim.refusal;
    const std::set<std::string> links = {"session.json", "session.json.tmp-AAAAAAAA"};
    for (const std::string& link : links) fs::create_symlink(outside, directory / link);
    std::size_t made = 0;
    auto produce = [&](const report::Directory::Put& put) {
      for (; made < pieces.size(); ++made) {
        if (made == c.throws_at) throw std::runtime_error("no memory");
        put(pieces[made]);
      }
    };
    rlimit limited = limits;
    limited.rlim_cur = c.size_limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::optional<std::string> failure;
    std::string thrown;
    try {
      failure = claim.directory->write("session.json", produce);
    } catch (const std::runtime_error& fault) {
      thrown = fault.what();
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limits), 0);
    const bool written = !c.failure && c.throws_at == pieces.size();
    EXPECT_EQ(failure.value_or(""), c.failure ? c.failure : "") << c.name;
    EXPECT_EQ(thrown, c.throws_at < pieces.size() ? "no memory" : "") << c.name;
    EXPECT_EQ(contents(outside), "not the report's\n") << c.name;
    if (written) {  // the link under its name replaced by the file
      EXPECT_FALSE(fs::is_symlink(directory / "session.json")) << c.name;
      EXPECT_EQ(contents(directory / "session.json"), whole) << c.name;
    }
    EXPECT_EQ(names_in(directory), links) << c.name << ": no temporary file left";
    fs::remove_all(directory);
  }
  std::signal(SIGXFSZ, ignored);
}

// The directory is the one opened at the start: renamed and replaced by a
// link to another, it still gets the files.
// A file read back whole, however large; a missing one is no failure, and a
// link is not followed.
TEST_F(Files, AFileReadBack) {
  report::Claimed claim = report::Directory::claim(directory);
  ASSERT_TRUE(claim.directory) << claim.refusal;
  const std::string large(300'000, 'q');
  put(directory / "large", large);
  fs::create_symlink(outside, directory / "link");
  const report::Directory::Read read = claim.directory->read("large");
  EXPECT_EQ(read.content, large);
  EXPECT_EQ(read.failure, "");
  const report::Directory::Read missing = claim.directory->read("missing");
  EXPECT_FALSE(missing.content);
  EXPECT_EQ(missing.failure, "");
  const report::Directory::Read linked = claim.directory->read("link");
  EXPECT_FALSE(linked.content);
  EXPECT_EQ(linked.failure, "Too many levels of symbolic links");
}

TEST_F(Files, TheDirectorySwappedForALink) {
  fs::create_directory(scratch / "elsewhere");
  report::Claimed claim = report::Directory::claim(directory);
  ASSERT_TRUE(claim.directory) << claim.refusal;
  fs::rename(directory, scratch / "moved");
  fs::create_directory_symlink(scratch / "elsewhere", directory);
  EXPECT_FALSE(claim.directory->write("session.json", "{}\n"));
  EXPECT_EQ(contents(scratch / "moved" / "session.json"), "{}\n");
  EXPECT_TRUE(fs::is_empty(scratch / "elsewhere"));
}

// Held while the first claim lives, by another descriptor of the same
// process as by another process; free again when it ends.
TEST_F(Files, OneSessionAtATime) {
  std::optional<report::Claimed> first = report::Directory::claim(directory);
  ASSERT_TRUE(first->directory) << first->refusal;
  const report::Claimed through_a_link = [&] {
    fs::create_directory_symlink(directory, scratch / "link");
    return report::Directory::claim(scratch / "link");
  }();
  EXPECT_FALSE(through_a_link.directory);
  EXPECT_EQ(through_a_link.refusal,
            std::string("'").append(scratch / "link").append("' is in use by another session"));
  first.reset();
  const report::Claimed second = report::Directory::claim(directory);
  EXPECT_TRUE(second.directory) << second.refusal;
}

}  // namespace
