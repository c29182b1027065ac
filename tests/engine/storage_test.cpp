#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/storage/TableStore.h"
#include "engine/storage/WholeFile.h"

using engine::LoadStatus;
using engine::TableStore;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards; the store lives in a sub-folder of it that
// does not exist yet, so each test also sees the store create its folder.
class StoreTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine::log::setQuiet(true);
    std::string pattern = (fs::temp_directory_path() / "storetest-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    store = std::make_unique<TableStore>((root / "saves").string());
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }

  fs::path file(const std::string& name) const { return fs::path(store->dir()) / name; }

  void write(const std::string& name, const std::string& text) {
    fs::create_directories(store->dir());
    std::ofstream(file(name), std::ios::binary) << text;
  }

  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Files in the folder other than the named ones (a leftover temporary file shows here).
  std::vector<std::string> strayFiles(const std::set<std::string>& expected) const {
    std::vector<std::string> out;
    if (!fs::exists(store->dir())) return out;
    for (const auto& e : fs::directory_iterator(store->dir()))
      if (!expected.count(e.path().filename().string())) out.push_back(e.path().filename().string());
    return out;
  }

  static unsigned mode(const fs::path& p) {
    struct stat st;
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
  }

  fs::path root;
  std::unique_ptr<TableStore> store;
};

TEST_F(StoreTest, AbsentFileLoadsAsNothingAndCreatesNoFolder) {
  EXPECT_EQ(store->loadDetailed("game_data.json").status, LoadStatus::Absent);
  EXPECT_FALSE(store->load("game_data.json"));
  EXPECT_FALSE(fs::exists(store->dir()));
}

TEST_F(StoreTest, SavedNothingLoadsAsNothing) {
  ASSERT_TRUE(store->save("login_details.json", {{"user-token", "t"}}));
  ASSERT_TRUE(store->saveNothing("login_details.json"));
  EXPECT_EQ(store->loadDetailed("login_details.json").status, LoadStatus::Nothing);
  EXPECT_FALSE(store->load("login_details.json"));
  EXPECT_EQ(read(file("login_details.json")), "null\n");
}

TEST_F(StoreTest, TablesRoundTrip) {
  const json tables[] = {
      json::object(),
      json::array(),
      {{"distances", {0, 12.5, 100}}, {"soundOn", true}, {"unlock", {{"level01", true}}}},
      {{"name", "Mi\u00e8ze \u732b"}, {"nested", {{"deeper", json::array({nullptr, "x"})}}}},
  };
  for (const json& t : tables) {
    SCOPED_TRACE(t.dump());
    std::string error;
    ASSERT_TRUE(store->save("t.json", t, &error)) << error;
    engine::LoadResult r = store->loadDetailed("t.json");
    ASSERT_EQ(r.status, LoadStatus::Table) << r.error;
    EXPECT_EQ(r.table, t);
    EXPECT_EQ(store->load("t.json"), t);
  }
  EXPECT_TRUE(strayFiles({"t.json"}).empty());
}

TEST_F(StoreTest, FolderIsCreatedPrivateAndLoginFilesArePrivate) {
  auto nested = TableStore((root / "a" / "b").string());
  ASSERT_TRUE(nested.save("x.json", json::object()));
  EXPECT_EQ(mode(root / "a"), 0700u);
  EXPECT_EQ(mode(root / "a" / "b"), 0700u);

  const mode_t mask = umask(0);
  umask(mask);
  // Each save sets the mode anew: a private file saved as public, and back.
  for (bool privateFile : {true, false, true}) {
    ASSERT_TRUE(store->save("login_details.json", {{"user-token", "t"}}, nullptr, privateFile));
    EXPECT_EQ(mode(file("login_details.json")), privateFile ? 0600u : (0644u & ~mask)) << privateFile;
  }
}

TEST_F(StoreTest, ReplaceIsWholeAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(store->save("game_data.json", {{"v", 1}}));
  ASSERT_TRUE(store->save("game_data.json", {{"v", 2}, {"more", std::string(100000, 'x')}}));
  ASSERT_TRUE(store->save("game_data.json", {{"v", 3}}));
  EXPECT_EQ(store->load("game_data.json"), json({{"v", 3}}));
  EXPECT_TRUE(strayFiles({"game_data.json"}).empty());
}

// Each way a save can fail must report an error, keep the old file whole and leave nothing
// behind: a folder path that runs through a regular file, a file size limit (RLIMIT_FSIZE)
// that stops the write half-way, a folder without write access (saved as an ordinary user
// when the tests run as root, which ignores permission bits), and a folder standing where
// the file would be renamed to.
TEST_F(StoreTest, FailedSaveReportsAndKeepsTheOldFile) {
  struct Case {
    const char* what;
    std::function<void(StoreTest&)> breakIt;
    std::function<void()> repair;
  };
  rlimit oldLimit{};
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  const Case cases[] = {
      {"folder under a regular file",
       [](StoreTest& t) {
         std::ofstream(t.root / "plain") << "x";
         t.store = std::make_unique<TableStore>((t.root / "plain" / "saves").string());
       },
       [] {}},
      {"write stopped half-way by a file size limit",
       [&](StoreTest&) {
         std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of a signal
         // Only the soft limit: lowering the hard one could not be undone.
         rlimit small{4096, oldLimit.rlim_max};
         setrlimit(RLIMIT_FSIZE, &small);
       },
       [&] {
         setrlimit(RLIMIT_FSIZE, &oldLimit);
         std::signal(SIGXFSZ, SIG_DFL);
       }},
      {"a folder without write access",
       [&](StoreTest& t) {
         // Root ignores permission bits, so as root the save runs as an ordinary user.
         fs::permissions(t.root, fs::perms::owner_all | fs::perms::others_exec);
         fs::permissions(t.root / "saves", fs::perms::owner_read | fs::perms::owner_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
         if (geteuid() == 0) {
           ASSERT_EQ(seteuid(65534), 0);
         }
       },
       [&] {
         if (getuid() == 0) seteuid(0);
         fs::permissions(root / "saves", fs::perms::owner_all);
       }},
      {"a folder in the way of the rename",
       [](StoreTest& t) {
         fs::remove(t.file("game_data.json"));
         fs::create_directories(t.file("game_data.json") / "inside");
       },
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store = std::make_unique<TableStore>((root / "saves").string());
    fs::remove_all(root / "saves");
    const json old = {{"v", "old"}};
    ASSERT_TRUE(store->save("game_data.json", old));
    const std::string oldText = read(file("game_data.json"));
    c.breakIt(*this);
    std::string error;
    const bool saved = store->save("game_data.json", {{"v", std::string(64 * 1024, 'n')}}, &error);
    c.repair();
    EXPECT_FALSE(saved);
    EXPECT_NE(error.find("game_data.json"), std::string::npos) << error;
    EXPECT_TRUE(strayFiles({"game_data.json", "plain"}).empty());
    const fs::path oldFile = root / "saves" / "game_data.json";
    if (fs::is_regular_file(oldFile))
      EXPECT_EQ(read(oldFile), oldText);
    else
      EXPECT_TRUE(fs::exists(oldFile / "inside"));
  }
}

// A screenshot or a dump: written whole to a regular file, or refused with the reason, never
// waited on, and nothing half-written left.
TEST_F(StoreTest, AWholeFileGoesToARegularFileOnly) {
  fs::create_directories(root / "out");
  const fs::path fifo = root / "out" / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(root / "out" / "old.json") << std::string(100, 'o');
  fs::create_directories(root / "out" / "folder");
  rlimit oldLimit{};
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  struct Case {
    std::string path;
    std::string says;  // "" written
    bool small = false;  // under a file size limit
  };
  const Case cases[] = {
      {(root / "out" / "new.json").string(), ""},
      {(root / "out" / "old.json").string(), ""},
      {fifo.string(), ": it is a FIFO, not a regular file"},
      {"/dev/null", ": it is a character device, not a regular file"},
      {(root / "out" / "folder").string(), ": it is a folder, not a regular file"},
      {(root / "out" / "none" / "x.json").string(), ": No such file or directory"},
      {(root / "out" / "big.json").string(), ": write failed: File too large", true},
  };
  const std::string bytes(8192, 'b');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.small) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit small{4096, oldLimit.rlim_max};
      setrlimit(RLIMIT_FSIZE, &small);
    }
    std::string error;
    const bool written = engine::writeWholeFile(c.path, bytes, &error);
    if (c.small) {
      setrlimit(RLIMIT_FSIZE, &oldLimit);
      std::signal(SIGXFSZ, SIG_DFL);
    }
    EXPECT_EQ(written, c.says.empty()) << error;
    if (c.says.empty()) {
      EXPECT_EQ(read(c.path), bytes);
    } else {
      EXPECT_EQ(error, "cannot write " + c.path + c.says);
    }
    if (c.small) {
      EXPECT_FALSE(fs::exists(c.path)) << "half a file was left";
    }
  }
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

// The launch check of the save folder: each folder no save could go to is named with the
// reason, and checking leaves nothing behind in a good one.
TEST_F(StoreTest, FolderCheckSaysWhyNothingCanBeSaved) {
  std::ofstream(root / "plain") << "x";
  struct Case {
    const char* what;
    std::string dir;
    const char* reason;  // "" : the folder can be used
  };
  const Case cases[] = {
      {"a fresh folder, made by the check", (root / "fresh" / "saves").string(), ""},
      {"a regular file", (root / "plain").string(), "is not a folder"},
      {"a folder under a regular file", (root / "plain" / "saves").string(), "Not a directory"},
      {"a device", "/dev/null", "/dev/null is not a folder"},
      {"a name longer than the system takes", (root / std::string(300, 'n')).string(),
       "is a path too long for the system"},
      {"a path longer than the system takes", root.string() + "/" + [] {
         std::string deep;
         for (int i = 0; i < 100; ++i) deep += std::string(50, 'd') + "/";
         return deep;
       }(),
       "is a path too long for the system"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableStore store(c.dir);
    std::string error;
    EXPECT_EQ(store.checkFolder(&error), !*c.reason);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    if (!*c.reason) {
      EXPECT_TRUE(fs::is_empty(c.dir));
    }
  }
}

TEST_F(StoreTest, FolderCheckFindsAFolderWithoutWriteAccess) {
  fs::create_directories(store->dir());
  // Readable and searchable by all (the group too: seteuid keeps root's group), writable by none.
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(store->dir(), readOnly);
  fs::permissions(root, readOnly | fs::perms::owner_write);
  // Root ignores permission bits, so as root the check runs as an ordinary user.
  if (geteuid() == 0) {
    ASSERT_EQ(seteuid(65534), 0);
  }
  std::string error;
  const bool usable = store->checkFolder(&error);
  if (getuid() == 0) {
    ASSERT_EQ(seteuid(0), 0);
  }
  EXPECT_FALSE(usable);
  EXPECT_NE(error.find("cannot write in the save folder " + store->dir() + ": Permission denied"), std::string::npos)
      << error;
}

TEST_F(StoreTest, BadNamesAreRefused) {
  fs::create_directories(root / "saves");
  std::ofstream(root / "outside.json") << "{}";
  const std::string names[] = {"",         "../outside.json", "a/b.json", "/etc/passwd", "..",
                               ".hidden",  "a..b",            ".",        std::string("a\0b", 3)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(store->save(name, json::object(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(store->saveNothing(name));
    engine::LoadResult r = store->loadDetailed(name);
    EXPECT_EQ(r.status, LoadStatus::Corrupt);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(store->pathOf(name), "");
    EXPECT_EQ(store->keepAside(name), "");
  }
  EXPECT_EQ(read(root / "outside.json"), "{}");
  EXPECT_TRUE(fs::is_empty(root / "saves"));
}

TEST_F(StoreTest, ScalarsAreNoTables) {
  std::string error;
  EXPECT_FALSE(store->save("x.json", 42, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(store->save("x.json", "text"));
}

TEST_F(StoreTest, CorruptFilesAreReportedAndKeptAside) {
  const char* texts[] = {"", "{\"soundOn\": tru", "{} {}", "42", "\"a string\""};
  int n = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    write("game_data.json", text);
    engine::LoadResult r = store->loadDetailed("game_data.json");
    EXPECT_EQ(r.status, LoadStatus::Corrupt);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(fs::exists(file("game_data.json")));  // loadDetailed changes nothing
    const std::string aside = store->keepAside("game_data.json");
    EXPECT_EQ(aside, file("game_data.json.bad-" + std::to_string(++n)).string());
    EXPECT_EQ(read(aside), text);
    EXPECT_FALSE(fs::exists(file("game_data.json")));
  }
  EXPECT_EQ(store->keepAside("game_data.json"), "");  // nothing left to keep aside
}

// load() is what a caller uses when it only wants a table or its defaults; the defaults it
// then saves must not destroy the damaged file.
TEST_F(StoreTest, LoadKeepsACorruptFileAsideBeforeTheDefaultsReplaceIt) {
  write("game_data.json", "{\"distances\": [1, 2");
  EXPECT_FALSE(store->load("game_data.json"));
  EXPECT_EQ(read(file("game_data.json.bad-1")), "{\"distances\": [1, 2");
  ASSERT_TRUE(store->save("game_data.json", json::object()));
  EXPECT_EQ(read(file("game_data.json.bad-1")), "{\"distances\": [1, 2");
}

TEST_F(StoreTest, InvalidUtf8IsSavedReplaced) {
  ASSERT_TRUE(store->save("t.json", {{"name", "a\xff" "b"}}));
  EXPECT_EQ(store->load("t.json"), json({{"name", "a\uFFFD" "b"}}));
}

// What no read may hang on, fill the memory with or crash on: each loads as Corrupt with a
// message that says why, and is kept aside like any undecodable file.
TEST_F(StoreTest, UnreadableThingsInPlaceOfATableAreCorrupt) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* why;
  };
  const Case cases[] = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "it is a FIFO, not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "it is a character device, not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder, not a regular file"},
      {"a file over the size limit",
       [](const fs::path& p) { std::ofstream(p) << "{}" << std::string(engine::files::maxReadBytes, ' '); },
       "it is longer than 1048576 bytes"},
      {"an extra field nested 50,000 deep",
       [](const fs::path& p) { std::ofstream(p) << "{\"x\": " << std::string(50000, '[') << std::string(50000, ']') << "}"; },
       "is nested deeper than 32 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(store->dir());
    fs::create_directories(store->dir());
    c.make(file("game_data.json"));
    engine::LoadResult r = store->loadDetailed("game_data.json");
    EXPECT_EQ(r.status, LoadStatus::Corrupt);
    EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
    EXPECT_FALSE(store->load("game_data.json"));
    EXPECT_TRUE(fs::symlink_status(file("game_data.json.bad-1")).type() != fs::file_type::not_found);
    EXPECT_TRUE(store->save("game_data.json", {{"v", 1}}));
    EXPECT_EQ(store->load("game_data.json"), json({{"v", 1}}));
  }
}

// However many copies an earlier run left, the newest damaged file is kept aside, and only
// the newest keptCopies copies stay.
TEST_F(StoreTest, OnlyTheNewestCopiesAreKept) {
  for (int n = 1; n <= 1000; ++n) write("game_data.json.bad-" + std::to_string(n), std::to_string(n));
  write("game_data.json.bad-x", "not a copy of the store's");
  write("game_data.json", "{broken");
  EXPECT_EQ(store->keepAside("game_data.json"), file("game_data.json.bad-1001").string());
  std::set<std::string> expected = {"game_data.json.bad-x"};
  for (int n = 1001 - TableStore::keptCopies + 1; n <= 1001; ++n) expected.insert("game_data.json.bad-" + std::to_string(n));
  EXPECT_EQ(strayFiles(expected), std::vector<std::string>());
  size_t count = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(store->dir())) ++count;
  EXPECT_EQ(count, expected.size());
  EXPECT_EQ(read(file("game_data.json.bad-1001")), "{broken");
}

// A damaged file that cannot be renamed aside (here its name leaves no room for ".bad-1") is
// never written over in the same run.
TEST_F(StoreTest, AFileThatCannotBeKeptAsideIsNotSavedOver) {
  const std::string name = std::string(250, 'g') + ".json";
  write(name, "{broken");
  EXPECT_FALSE(store->load(name));
  std::string error;
  EXPECT_FALSE(store->save(name, {{"v", 1}}, &error));
  EXPECT_NE(error.find("could not be kept aside, so it is not written over in this run"), std::string::npos) << error;
  EXPECT_FALSE(store->saveNothing(name));
  EXPECT_FALSE(store->saveTogether({{"other.json", json::object()}, {name, json::object()}}));
  EXPECT_FALSE(fs::exists(file("other.json"))) << "a change is refused whole";
  EXPECT_EQ(read(file(name)), "{broken");
}

// A dead process's id, for temporary files that nobody writes any more.
pid_t deadPid() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(StoreTest, RecoverRemovesOnlyTheStoreOwnStaleTemporaries) {
  const std::string dead = std::to_string(deadPid());
  const std::string alive = std::to_string(getppid());
  const std::string mine = std::to_string(getpid());
  struct Case {
    std::string file;
    bool removed;
  };
  const Case cases[] = {
      {".game_data.json.tmp-" + dead + "-1", true},
      {".User_Properties.json.tmp-" + dead + "-148", true},
      {".game_data.json.tmp-" + mine + "-2", true},  // an earlier launch in this process
      {"..pending-change.tmp-" + dead + "-3", true},
      {".game_data.json.tmp-" + alive + "-1", false},  // another game may be writing it
      {"game_data.json.tmp-" + dead + "-1", false},
      {".game_data.json.tmp-" + dead + "-x", false},
      {".game_data.json.tmp-" + dead, false},
      {"..hidden.tmp-" + dead + "-1", false},
      {".game_data.json.bak", false},
      {"notes.txt", false},
      {"game_data.json.bad-1", false},
  };
  for (const Case& c : cases) write(c.file, "x");
  fs::create_directory(file(".folder.json.tmp-" + dead + "-1"));
  fs::create_symlink(file("notes.txt"), file(".link.json.tmp-" + dead + "-1"));
  store->recover();
  for (const Case& c : cases) EXPECT_EQ(fs::exists(file(c.file)), !c.removed) << c.file;
  EXPECT_TRUE(fs::exists(file(".folder.json.tmp-" + dead + "-1")));
  EXPECT_TRUE(fs::is_symlink(file(".link.json.tmp-" + dead + "-1")));
}

TEST_F(StoreTest, AChangeOfTwoTablesIsWholeAndLeavesNoRecord) {
  ASSERT_TRUE(store->saveTogether({}));
  ASSERT_TRUE(store->saveTogether({{"a.json", {{"v", 1}}}, {"b.json", {{"v", 2}}, true}}));
  EXPECT_EQ(store->load("a.json"), json({{"v", 1}}));
  EXPECT_EQ(store->load("b.json"), json({{"v", 2}}));
  EXPECT_EQ(mode(file("b.json")), 0600u);
  EXPECT_EQ(strayFiles({"a.json", "b.json"}), std::vector<std::string>());
}

// A crash after the record was written and before it was removed: the next launch writes
// the record's tables, whatever of them had been written already.
TEST_F(StoreTest, RecoverFinishesTheChangeOfARecordLeftBehind) {
  ASSERT_TRUE(store->save("a.json", {{"v", 1}}));
  ASSERT_TRUE(store->save("b.json", {{"v", 1}}));
  write(TableStore::pendingFile, R"({"a.json": {"v": 2}, "b.json": {"v": 2}, ".private": ["b.json"]})");
  TableStore next(store->dir());
  next.recover();
  EXPECT_EQ(next.load("a.json"), json({{"v", 2}}));
  EXPECT_EQ(next.load("b.json"), json({{"v", 2}}));
  EXPECT_EQ(mode(file("b.json")), 0600u);
  EXPECT_EQ(strayFiles({"a.json", "b.json"}), std::vector<std::string>());
}

TEST_F(StoreTest, RecoverDropsARecordThatIsNoChange) {
  const char* records[] = {"{\"a.json\": {\"v\"", "[1]", "{}", R"({"a.json": {"v": 2}, "../b.json": {}})",
                           R"({"a.json": 5})"};
  for (const char* record : records) {
    SCOPED_TRACE(record);
    ASSERT_TRUE(store->save("a.json", {{"v", 1}}));
    write(TableStore::pendingFile, record);
    TableStore next(store->dir());
    next.recover();
    EXPECT_EQ(next.load("a.json"), json({{"v", 1}}));
    EXPECT_EQ(strayFiles({"a.json"}), std::vector<std::string>());
  }
}

// A table of the change that cannot be written leaves the record; the next save finishes the
// change before its own table, so that no later launch can undo that save with the record.
TEST_F(StoreTest, AHalfWrittenChangeIsFinishedBeforeTheNextSave) {
  ASSERT_TRUE(store->save("a.json", {{"v", 1}}));
  fs::create_directories(file("b.json") / "in-the-way");
  std::string error;
  EXPECT_FALSE(store->saveTogether({{"a.json", {{"v", 2}}}, {"b.json", {{"v", 2}}}}, &error));
  EXPECT_NE(error.find("b.json"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(file(TableStore::pendingFile)));
  fs::remove_all(file("b.json"));
  ASSERT_TRUE(store->save("a.json", {{"v", 3}}));
  EXPECT_EQ(store->load("a.json"), json({{"v", 3}}));
  EXPECT_EQ(store->load("b.json"), json({{"v", 2}}));
  EXPECT_FALSE(fs::exists(file(TableStore::pendingFile)));
}

TEST_F(StoreTest, SavingNothingKeepsAPrivateFilePrivate) {
  ASSERT_TRUE(store->save("login_details.json", {{"user-token", "t"}}, nullptr, true));
  ASSERT_TRUE(store->saveNothing("login_details.json", nullptr, true));
  EXPECT_EQ(mode(file("login_details.json")), 0600u);
}

TEST(Json, DecodeGivesNothingForBadInput) {
  const std::string bad[] = {"",        "   ",       "{",       "[1, 2",           "{\"a\": 1} x",
                             "nul",     "{'a': 1}",  "\"\xff\"", "{\"a\": 1,}",     "01",
                             "\"\\ud800\"", std::string("{\"a\":\0 1}", 10)};
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(engine::json::decode(text));
  }
}

TEST(Json, DecodeGivesTheValue) {
  EXPECT_EQ(engine::json::decode("null"), json(nullptr));
  EXPECT_EQ(engine::json::decode(" {\"a\": [1, 2.5, \"x\"]}\n"), json({{"a", {1, 2.5, "x"}}}));
  EXPECT_EQ(engine::json::decode("\"\\u732b\""), json("\u732b"));
}

// A hostile text must not overflow the stack, neither parsing nor freeing it, and a value
// nested that deep is refused, since the writer would overflow it later.
TEST(Json, DeepNestingIsRefusedWithoutCrashing) {
  const int depth = 200000;
  const std::string text = std::string(depth, '[') + std::string(depth, ']');
  std::string why;
  EXPECT_FALSE(engine::json::decode(text, &why));
  EXPECT_EQ(why, "is nested deeper than 32 levels");
}

TEST(Json, EncodeReplacesInvalidUtf8) {
  const std::string text = engine::json::encode({{"k", "ok\xc3" "x\xff"}});
  EXPECT_EQ(text, "{\"k\":\"ok\uFFFDx\uFFFD\"}");
  EXPECT_TRUE(engine::json::decode(text));
  EXPECT_EQ(engine::json::encode("\u732b"), "\"\u732b\"");
}

}  // namespace
