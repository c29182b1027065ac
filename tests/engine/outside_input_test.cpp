// What the engine reads from outside: JSON within its limits, and files that are regular
// files of a sane size. Every reader refuses the rest with a message that says why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/Http.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// nested(3) gives "[[[]]]". The depth must not be negative, as the cast would turn it into a huge
// length.
std::string nested(int depth, char open = '[', char close = ']') {
  return std::string(size_t(depth), open) + std::string(size_t(depth), close);
}

// `depth` objects within each other: {"a":{"a":...{}}}
std::string nestedObjects(int depth) {
  std::string text;
  // Runs depth - 1 times, because the innermost {} is a level itself: depth 3 gives
  // {"a":{"a":{}}}. The depth must be at least 1.
  for (int i = 1; i < depth; ++i) text += "{\"a\":";
  return text + "{}" + std::string(size_t(depth - 1), '}');
}

TEST(JsonLimits, DepthAndLengthAreBounded) {
  struct Case {
    const char* what;
    std::string text;
    const char* why;  // nullptr: decodes
  };
  // Two brackets and maxBytes - 2 spaces make exactly maxBytes. One more space keeps the JSON
  // valid, so only the length can refuse the longer text.
  const std::string longest = "[" + std::string(engine::json::maxBytes - 2, ' ') + "]";
  // The inputs follow maxDepth and maxBytes, but the messages spell out 32 and 1048576, so a
  // change of either limit must be made in these texts too. Brackets that never close are reported
  // as invalid JSON, not as too deep.
  const Case cases[] = {
      {"arrays at the limit", nested(engine::json::maxDepth), nullptr},
      {"objects at the limit", nestedObjects(engine::json::maxDepth), nullptr},
      {"arrays one past", nested(engine::json::maxDepth + 1), "is nested deeper than 32 levels"},
      {"objects one past", nestedObjects(engine::json::maxDepth + 1), "is nested deeper than 32 levels"},
      {"a deep extra field", R"({"soundOn": true, "x": )" + nested(100000) + "}", "is nested deeper than 32 levels"},
      {"deep and unclosed", std::string(200000, '['), "is not valid JSON"},
      {"as long as allowed", longest, nullptr},
      {"one byte longer", longest + " ", "is longer than 1048576 bytes"},
      {"not JSON", "{'a': 1}", "is not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    std::optional<json> value = engine::json::decode(c.text, &why);
    EXPECT_EQ(value.has_value(), c.why == nullptr);
    if (c.why) {
      EXPECT_EQ(why, c.why);
    }
  }
}

// A scratch folder with the kinds of thing a path can name.
class OutsideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::setQuiet(true);
    // mkdtemp writes the folder's final name over the X's, so it needs a buffer it may change. dir
    // is set only once that has worked, and TearDown removes whatever dir names.
    std::string pattern = (fs::temp_directory_path() / "outside-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const std::string& name) const { return (dir / name).string(); }
  // The temporary stream closes at the end of its statement, so the whole text is in the file
  // before the path is returned.
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name, std::ios::binary) << text;
    return path(name);
  }
  // With no writer at the other end, a plain blocking open of a FIFO for reading would wait for
  // good, so a reader that did that would hang the test instead of failing it.
  std::string fifo(const std::string& name) const {
    EXPECT_EQ(::mkfifo(path(name).c_str(), 0600), 0);
    return path(name);
  }
  // The target need not exist, which lets the "loop" case below make a link that points to itself.
  std::string link(const std::string& name, const std::string& to) const {
    fs::create_symlink(to, dir / name);
    return path(name);
  }

  fs::path dir;
};

TEST_F(OutsideFiles, OnlyRegularFilesWithinTheLimitAreRead) {
  using engine::files::ReadStatus;
  struct Case {
    const char* what;
    std::function<std::string()> make;
    ReadStatus status;
    const char* error;
  };
  const std::string atLimit(engine::files::maxReadBytes, 'x');
  // Links are followed and judged by what they lead to. The text after "cannot be opened:" is the
  // system's own wording for a loop of links.
  const Case cases[] = {
      {"a file", [&] { return write("a.json", "{}"); }, ReadStatus::Read, ""},
      {"a link to a file", [&] { return link("l.json", write("b.json", "{}")); }, ReadStatus::Read, ""},
      {"a file at the limit", [&] { return write("big", atLimit); }, ReadStatus::Read, ""},
      {"a file under /proc, whose size says 0", [] { return std::string("/proc/self/status"); }, ReadStatus::Read, ""},
      {"nothing", [&] { return path("none"); }, ReadStatus::Absent, "does not exist"},
      {"a file one byte too long", [&] { return write("bigger", atLimit + "x"); }, ReadStatus::Refused,
       "is longer than 1048576 bytes"},
      {"a FIFO", [&] { return fifo("pipe"); }, ReadStatus::Refused, "is a FIFO, not a regular file"},
      {"a link to /dev/zero", [&] { return link("zero", "/dev/zero"); }, ReadStatus::Refused,
       "is a character device, not a regular file"},
      {"/dev/null", [] { return std::string("/dev/null"); }, ReadStatus::Refused,
       "is a character device, not a regular file"},
      {"a folder", [&] { return dir.string(); }, ReadStatus::Refused, "is a folder, not a regular file"},
      {"a link to itself", [&] { return link("loop", path("loop")); }, ReadStatus::Refused,
       "cannot be opened: Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::files::ReadResult r = engine::files::readRegularFile(c.make());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error, c.error);
    // The /proc file reports a size of 0 but has text, so this fails for a reader that trusts the
    // reported size.
    if (c.status == ReadStatus::Read) {
      EXPECT_FALSE(r.text.empty());
    }
  }
}

// --config and --script take any path; what is no readable file, or no JSON within the
// limits, is a clear error.
TEST_F(OutsideFiles, BadConfigFilesAreClearErrors) {
  struct Case {
    const char* what;
    std::function<std::string()> make;
    const char* message;
  };
  // The deep file takes only some 200,000 bytes, so it passes the length limit and is refused for
  // its depth. The long one is {} followed by spaces, refused for its length alone.
  const Case cases[] = {
      {"a FIFO", [&] { return fifo("c.json"); }, "it is a FIFO, not a regular file"},
      {"/dev/zero", [] { return std::string("/dev/zero"); }, "it is a character device, not a regular file"},
      {"nested 100,000 deep", [&] { return write("c.json", R"({"a": )" + nested(100000) + "}"); },
       "is not a JSON object (it is nested deeper than 32 levels)"},
      {"too long", [&] { return write("c.json", "{}" + std::string(engine::files::maxReadBytes, ' ')); },
       "it is longer than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Settings settings;
    std::string error;
    EXPECT_FALSE(settings.loadFile(c.make(), &error));
    // Matches a part of the error, while the script test below compares the whole message.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // Cases share the name c.json, and mkfifo fails on a name already taken. Where a case made no
    // such file, remove just returns false.
    fs::remove(dir / "c.json");
  }
}

TEST_F(OutsideFiles, BadScriptFilesAreClearErrors) {
  struct Case {
    const char* what;
    std::function<std::string()> make;
    const char* message;
  };
  const Case cases[] = {
      {"a FIFO", [&] { return fifo("s.script"); }, ": cannot read the script: it is a FIFO, not a regular file"},
      {"a link to /dev/zero", [&] { return link("s.script", "/dev/zero"); },
       ": cannot read the script: it is a character device, not a regular file"},
      {"a folder", [&] { return dir.string(); }, ": cannot read the script: it is a folder, not a regular file"},
  };
  engine::testing::Harness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::ScriptRunner runner(h);
    // Called once and kept: a second call would try to make the same FIFO or link again and fail.
    const std::string script = c.make();
    EXPECT_EQ(runner.runFile(script), 1);
    EXPECT_EQ(runner.error(), "'" + script + "'" + c.message);
    // Removes the link itself, never the device it points to.
    fs::remove(dir / "s.script");
  }
}

TEST(ScriptValues, AValueNestedTooDeepIsRefused) {
  engine::testing::Harness h;
  engine::testing::ScriptRunner runner(h);
  // One level past the limit. The value has no spaces, and the error must repeat it in full after
  // the script's name and line number.
  const std::string value = nested(engine::json::maxDepth + 1);
  EXPECT_EQ(runner.run("expect file t.json /a " + value + "\n", "deep.script"), 1);
  EXPECT_EQ(runner.error(), "deep.script:1: the value '" + value +
                                "' is nested deeper than 32 levels (a string needs quotes)");
}

TEST(HttpJsonBody, AnAnswerOutsideTheLimitsIsAFailedRequest) {
  struct Case {
    const char* what;
    engine::HttpResponse answer;
    std::optional<json> value;
    const char* why;
  };
  // The status alone does not fail an answer: a 404 with a JSON body still decodes. With no
  // answer, the body holds the reason, which ends up in the message.
  const Case cases[] = {
      {"an object", {200, R"({"objectId": "R1"})"}, json{{"objectId", "R1"}}, ""},
      {"an error answer with a body", {404, R"({"code": 1000})"}, json{{"code", 1000}}, ""},
      {"no answer", {-1, "The request timed out.", "ended", true}, std::nullopt,
       "the request failed: The request timed out."},
      {"not JSON", {200, "<html>"}, std::nullopt, "the answer is not valid JSON"},
      {"nested too deep", {200, nested(50000)}, std::nullopt, "the answer is nested deeper than 32 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    // Comparing optionals checks both whether there is a value and what it holds; on success the
    // reason must stay empty.
    EXPECT_EQ(engine::jsonBody(c.answer, &why), c.value);
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
