/*
 * Tests the preference store against real SQLite files: typed reads, one transaction per frame,
 * retries after a failed commit, recovery after a crash, and moving unreadable files aside. Writes
 * wait in memory until commitFrame, save or the closing of the store puts them in the file. A
 * second raw connection checks what really reached the disk, and also prepares or damages files
 * before the store opens them. The fixture gives each test a directory of its own and clears the
 * current store, which is shared by the whole process.
 */
#include "platform/store/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>

#include "platform/core/log.h"

namespace rb {
namespace {
namespace fs = std::filesystem;

// A second, independent connection: what another process (or the next launch) would see.
class RawDb {
public:
    // SQLite by default folds the WAL into the database and deletes it when the last connection
    // closes. LeaveWal turns that off.
    enum OnClose { Checkpoint, LeaveWal };
    explicit RawDb(const std::string& path, OnClose onClose = Checkpoint) {
        // SQLite normally hands back a handle even when opening fails, so the error text can be
        // read from it and the destructor can close it.
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << sqlite3_errmsg(db_);
        // Closing without a checkpoint keeps the -wal and -shm files, as a crash would.
        if (onClose == LeaveWal) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    ~RawDb() { sqlite3_close(db_); }
    // A failing statement marks the test as failed but does not stop it. The error text is
    // allocated by SQLite and has to go back through sqlite3_free.
    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (err ? err : "?");
            sqlite3_free(err);
        }
    }
    // The rows of a query, columns joined by '|' as the sqlite3 shell prints them.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* st = nullptr;
        // A query that cannot be prepared gives no rows and a recorded failure, so a test that
        // expects an empty result still fails on bad SQL.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += '|';
                // SQLite converts numbers to text here. An SQL NULL comes back as a null pointer
                // and is shown as an empty column, and text is cut at its first zero byte because
                // it is read as a C string.
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row += t ? t : "";
            }
            out.push_back(row);
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are in the file when this returns.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The seed is fixed, so the bytes are the same in every run, and a shorter result is the beginning
// of a longer one.
std::string randomBytes(std::size_t n) {
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// A profile of 300 keys spread over many pages, in WAL mode, closed cleanly (no companions).
void writeLargeProfile(const std::string& path) {
    // The temporary connection closes at the end of this statement, which folds the WAL back. The
    // recursive query counts from 1 to 300 and gives each key a value of 200 letters, enough to
    // fill many 4096-byte pages.
    RawDb(path).exec(
        "pragma journal_mode=wal;"
        "create table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
        "('int','float','text')), value);"
        "with recursive c(x) as (select 1 union all select x+1 from c where x<300) "
        "insert into prefs select 'k'||x, 'text', printf('%.200c','v') from c");
}

// Opening for both reading and writing keeps the existing content, so only the bytes from `at`
// onward change. The file must already exist, as this mode does not create one.
void overwrite(const std::string& path, std::size_t at, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(at));
    f << bytes;
}

// Reads a big-endian number: the bytes 00 00 10 00 give 4096. The step through unsigned char stops
// bytes above 0x7f from being sign-extended.
std::uint32_t be32(const std::string& b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}

// Transactions in the WAL file: frames of the current WAL generation that end a commit.
int walCommits(const std::string& dbPath) {
    std::string w = readFile(dbPath + "-wal");
    // A missing WAL reads as an empty string, and anything shorter than the 32-byte header cannot
    // hold a frame.
    if (w.size() < 32) return 0;
    std::uint32_t pageSize = be32(w, 8);
    int commits = 0;
    // Each frame is a 24-byte header and one page. With 4096-byte pages the frames start at 32,
    // 4152, 8272 and so on, and a partly written last frame is left out.
    for (std::size_t at = 32; at + 24 + pageSize <= w.size(); at += 24 + pageSize) {
        // Frames left from before a WAL restart carry other salt values than the file header. The
        // second field of a frame header is nonzero only in the frame that ends a transaction, so
        // a commit of several pages counts once.
        bool sameGeneration = w.compare(at + 8, 8, w, 16, 8) == 0;
        if (sameGeneration && be32(w, at + 4) != 0) ++commits;
    }
    return commits;
}

// Gives each test an empty directory and a profile path inside it. Stores and raw connections are
// locals of the test body, so they are closed before TearDown deletes the directory.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have slashes in their names, which would turn the directory name
        // into a nested path.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test runs that go on at the same time out of each other's
        // directories.
        dir_ = fs::temp_directory_path() / ("rb_prefs_" + std::to_string(getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "profile.sqlite3").string();
        Prefs::setCurrent(nullptr);
    }
    void TearDown() override {
        Prefs::setCurrent(nullptr);
        fs::remove_all(dir_);
    }
    // Entries of the test dir whose name starts with `prefix`.
    std::vector<std::string> entriesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) {
            std::string n = e.path().filename().string();
            // Searching backwards from position 0 can only match at the very start of the name.
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        // Directory order is unspecified, and the tests compare these lists element by element.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsTest, ReadsReturnTheStoredKindOrTheDefault) {
    auto p = Prefs::open(":memory:");
    EXPECT_EQ(p->path(), ":memory:");
    p->setInt("i", 7);
    p->setFloat("f", 0.5f);
    p->setString("s", "h\xC3\xA9llo");
    p->setString("empty", "");

    // Each row reads one key through all three getters. Only the getter of the stored kind may
    // return the value; the other two must return the default they were given, without converting.
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asText;
        std::optional<PrefKind> kind;
    };
    // Defaults asked for: 3, 1.5, "d". An int read as float is the float default, and so on.
    const Case cases[] = {
        {"i", 7, 1.5f, "d", PrefKind::Int},
        {"f", 3, 0.5f, "d", PrefKind::Float},
        {"s", 3, 1.5f, "h\xC3\xA9llo", PrefKind::Text},
        {"empty", 3, 1.5f, "", PrefKind::Text},
        {"missing", 3, 1.5f, "d", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(p->getInt(c.key, 3), c.asInt);
        EXPECT_EQ(p->getFloat(c.key, 1.5f), c.asFloat);
        EXPECT_EQ(p->getString(c.key, "d"), c.asText);
        EXPECT_EQ(p->kindOf(c.key), c.kind);
        EXPECT_EQ(p->hasKey(c.key), c.kind.has_value());
    }
    // Without a default of its own, a read of a missing key gives zero or an empty string.
    EXPECT_EQ(p->getInt("missing"), 0);
    EXPECT_EQ(p->getFloat("missing"), 0.f);
    EXPECT_EQ(p->getString("missing"), "");

    // A write replaces the kind as well as the value.
    p->setString("i", "seven");
    // The key held the int 7 before, so reading it as an int now has to give the default -1 and
    // not the old number.
    EXPECT_EQ(p->kindOf("i"), PrefKind::Text);
    EXPECT_EQ(p->getInt("i", -1), -1);
    EXPECT_EQ(p->getString("i"), "seven");
    p->commitFrame();
    EXPECT_EQ(p->pendingWrites(), 0u);
}

TEST_F(PrefsTest, ValuesSurviveReopenWithNativeSqliteTypes) {
    const std::string text("caf\xC3\xA9 \xF0\x9F\x9A\x97 a\0b", 13);
    // These cover the hard cases: fractions that binary cannot hold exactly, the largest float, a
    // subnormal, 2 to the 24th, negative zero, and a whole number that must still come back as a
    // float.
    const float floats[] = {0.312f, 0.1f, 1.f / 3, FLT_MAX, -FLT_MIN, 1e-45f, 16777216.f, -0.f, 65.f};
    {
        auto p = Prefs::open(path_);
        p->setInt("CoinCount", 5000);
        p->setInt("Max", INT_MAX);
        p->setInt("Min", INT_MIN);
        p->setString("Mode", text);
        for (int i = 0; i < static_cast<int>(std::size(floats)); ++i)
            p->setFloat("f" + std::to_string(i), floats[i]);
        // No commit: closing the store must write what is pending.
    }
    // Closed cleanly: the WAL is folded back and nothing but the profile is left.
    EXPECT_EQ(entriesStartingWith("profile"), std::vector<std::string>{"profile.sqlite3"});

    RawDb raw(path_);
    EXPECT_EQ(raw.rows("select kind, value from prefs where key='CoinCount'"),
              std::vector<std::string>{"int|5000"});
    // Native column types, and a float in its shortest decimal form, so other tools read it as set.
    EXPECT_EQ(raw.rows("select kind, value, typeof(value) from prefs where key in ('Mode','f0') order by key"),
              (std::vector<std::string>{"text|caf\xC3\xA9 \xF0\x9F\x9A\x97 a|text", "float|0.312|real"}));

    auto p = Prefs::open(path_);
    EXPECT_EQ(p->getInt("CoinCount"), 5000);
    EXPECT_EQ(p->getInt("Max"), INT_MAX);
    EXPECT_EQ(p->getInt("Min"), INT_MIN);
    EXPECT_EQ(p->getString("Mode"), text);
    for (int i = 0; i < static_cast<int>(std::size(floats)); ++i) {
        SCOPED_TRACE(floats[i]);
        EXPECT_EQ(p->kindOf("f" + std::to_string(i)), PrefKind::Float);
        // The default 42 is not among the stored values, so a failed read cannot pass for a good
        // one.
        const float back = p->getFloat("f" + std::to_string(i), 42.f);
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << back;  // bit for bit, -0 too
    }
}

TEST_F(PrefsTest, EachFrameCommitsItsWritesInOneTransaction) {
    auto p = Prefs::open(path_);
    // Opened after the store, so the prefs table is already there to query.
    RawDb raw(path_);
    const std::string query = "select key, value from prefs order by key";

    p->setInt("CoinCount", 5000);
    p->setInt("CoinCount", 6000);
    p->setFloat("Music", 0.65f);
    p->setString("Mode", "Endless");
    EXPECT_EQ(p->pendingWrites(), 3u);  // the twice-written key is one write
    EXPECT_EQ(p->getInt("CoinCount"), 6000);
    // The store already answers 6000 from its pending writes, while another connection sees
    // nothing before the commit.
    EXPECT_TRUE(raw.rows(query).empty());

    // Counted first because setting up the profile may have left commits in the WAL. Only the
    // difference matters: three keys, one transaction.
    int before = walCommits(path_);
    p->commitFrame();
    EXPECT_EQ(walCommits(path_), before + 1);
    EXPECT_EQ(p->commits(), 1u);
    EXPECT_EQ(p->pendingWrites(), 0u);
    EXPECT_EQ(raw.rows(query), (std::vector<std::string>{"CoinCount|6000", "Mode|Endless", "Music|0.65"}));

    p->commitFrame();  // a frame without writes touches nothing
    EXPECT_EQ(walCommits(path_), before + 1);
    EXPECT_EQ(p->commits(), 1u);

    p->setInt("CoinCount", 1);
    // Saving writes at once, without waiting for the end of the frame.
    p->save();
    EXPECT_EQ(raw.rows("select value from prefs where key='CoinCount'"), std::vector<std::string>{"1"});
}

TEST_F(PrefsTest, FailedCommitKeepsWritesPendingUntilItSucceeds) {
    auto p = Prefs::open(path_);
    RawDb locker(path_);
    ScopedLogCapture cap;

    // Holds the write lock, so each commit of the store fails until the rollback below.
    locker.exec("BEGIN EXCLUSIVE");
    p->setInt("CoinCount", 7);
    p->commitFrame();
    p->setInt("GemsCount", 3);
    p->commitFrame();
    // The first write survived its failed commit and was joined by the second.
    EXPECT_EQ(p->pendingWrites(), 2u);
    EXPECT_EQ(p->commits(), 0u);  // failed transactions are not counted
    EXPECT_EQ(p->getInt("CoinCount"), 7);
    // One line for the outage, not one per frame.
    ASSERT_EQ(cap->lines().size(), 1u);
    EXPECT_EQ(cap->lines()[0].level, LogLevel::Error);
    // The line says 1 pending write because it was logged at the first failure, when only
    // CoinCount was waiting. The second failure, with two waiting, adds no line.
    EXPECT_EQ(cap->lines()[0].text, "Profile " + path_ +
                                        ": cannot save 1 pending writes (database is locked); keeping "
                                        "them for the next try");

    // With the lock gone, a single commit writes both keys, and the end of the outage is logged.
    locker.exec("ROLLBACK");
    p->commitFrame();
    EXPECT_EQ(p->pendingWrites(), 0u);
    EXPECT_TRUE(cap->contains("Profile " + path_ + ": saved again"));
    EXPECT_EQ(locker.rows("select key, value from prefs order by key"),
              (std::vector<std::string>{"CoinCount|7", "GemsCount|3"}));
}

TEST_F(PrefsTest, NextOpenReadsChangesMadeByAnotherProcess) {
    {
        auto p = Prefs::open(path_);
        p->setInt("CoinCount", 5000);
        p->setFloat("Nos", 0.77f);
        p->setInt("Tutorial", 1);
    }
    {
        RawDb raw(path_);
        raw.exec("update prefs set value=0 where key='CoinCount'");
        // The value column has no declared type, so SQLite stores this 1 as an integer. The store
        // must go by the kind column and accept it as a float.
        raw.exec("update prefs set value=1 where key='Nos'");  // a whole number is still a float
        // Each row breaks its kind in another way: text in an int, a number above INT_MAX
        // (2147483647), a blob in a text, and NULL in a float. One bad row must cost only itself,
        // not the profile.
        raw.exec("insert into prefs values('Word','int','abc'), ('Huge','int',5000000000), "
                 "('Blob','text',x'00'), ('Null','float',NULL)");
    }
    ScopedLogCapture cap;
    auto p = Prefs::open(path_);
    EXPECT_EQ(p->getInt("CoinCount", -1), 0);
    EXPECT_EQ(p->getFloat("Nos"), 1.f);
    EXPECT_EQ(p->getInt("Tutorial"), 1);
    for (const char* bad : {"Word", "Huge", "Blob", "Null"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(p->hasKey(bad));
        EXPECT_TRUE(cap->containsSubstring(std::string("skipped key '") + bad + "'"));
    }
    // A skipped row is replaced by the next write of its key.
    p->setString("Word", "fine");
    p->save();
    // The first store is still open here, so this also reads a saved value through a second one.
    EXPECT_EQ(Prefs::open(path_)->getString("Word"), "fine");
}

TEST_F(PrefsTest, OpensAProfileThatAnotherConnectionHoldsOpen) {
    // The temporary store is destroyed at the end of this statement, which writes the value.
    Prefs::open(path_)->setInt("CoinCount", 5000);
    RawDb other(path_);
    // SQLite does not touch the file until the first query, so without this one the connection
    // would not yet hold the profile open.
    ASSERT_EQ(other.rows("select value from prefs where key='CoinCount'"), std::vector<std::string>{"5000"});

    ScopedLogCapture cap;
    auto p = Prefs::open(path_);  // cannot check it alone, so checks it shared
    EXPECT_EQ(p->getInt("CoinCount"), 5000);
    p->setInt("CoinCount", 4000);
    p->commitFrame();
    EXPECT_EQ(other.rows("select value from prefs where key='CoinCount'"), std::vector<std::string>{"4000"});
    // A profile in use elsewhere is not a damaged one: nothing may be logged or moved aside.
    EXPECT_TRUE(cap->lines().empty());
    EXPECT_TRUE(entriesStartingWith("profile.sqlite3.corrupt").empty());
}

TEST_F(PrefsTest, ACrashLosesOnlyTheFrameInProgress) {
    // The crash happens in a child process, so that its memory and open handles really disappear
    // while this process goes on to inspect the files.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // An exception must not leave this block, or the child would carry on as a second copy of
        // the test program.
        try {
            auto p = Prefs::open(path_);
            p->setInt("CoinCount", 5000);
            p->commitFrame();
            p->setInt("CoinCount", 6000);
            p->setInt("GemsCount", 9);
            p.release();  // dies mid-frame: no destructor, no checkpoint, the WAL stays
        } catch (...) {
            _exit(1);
        }
        // Leaves without running exit handlers or static destructors, which belong to the parent's
        // test run.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // If the WAL were gone, the open below would have nothing to recover and the test would prove
    // little.
    ASSERT_TRUE(fs::exists(path_ + "-wal"));

    ScopedLogCapture cap;
    auto p = Prefs::open(path_);
    // The 5000 was committed and is recovered from the WAL. The 6000 and the GemsCount write were
    // only pending in the child's memory.
    EXPECT_EQ(p->getInt("CoinCount"), 5000);
    EXPECT_FALSE(p->hasKey("GemsCount"));
    EXPECT_TRUE(cap->lines().empty());
}

TEST_F(PrefsTest, EmptyFileOrForeignDatabaseBecomesAProfileInPlace) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"empty file", [&] { writeFile(path_, ""); }},
        {"database without prefs", [&] { RawDb(path_).exec("create table other(x); insert into other values(42)"); }},
    };
    for (auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Clears the profile that the previous case left, so each case starts from its own file.
        fs::remove(path_);
        make();
        ScopedLogCapture cap;
        {
            auto p = Prefs::open(path_);
            EXPECT_FALSE(p->hasKey("CoinCount"));
            p->setInt("CoinCount", 5000);
        }
        EXPECT_TRUE(cap->lines().empty());
        EXPECT_TRUE(entriesStartingWith("profile.sqlite3.corrupt").empty());
        EXPECT_EQ(Prefs::open(path_)->getInt("CoinCount"), 5000);
    }
    // The file left here comes from the last case, so the database case has to stay last. Its own
    // table must survive next to the new prefs table.
    EXPECT_EQ(RawDb(path_).rows("select x from other"), std::vector<std::string>{"42"});
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideUntouchedAndANewProfileStarts) {
    // A clean profile, then one commit left in the WAL as a crash leaves it.
    auto withLiveWal = [](const std::string& p) {
        writeLargeProfile(p);
        // The update reaches only the WAL, and both companion files remain after the close.
        RawDb(p, RawDb::LeaveWal).exec("update prefs set value='w' where key='k5'");
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;  // part of the reason the log line gives
    };
    const Case cases[] = {
        {"random bytes with random companions",
         [](const std::string& p) {
             writeFile(p, randomBytes(5000));
             writeFile(p + "-wal", randomBytes(100));
             writeFile(p + "-shm", randomBytes(100));
         },
         "not an SQLite database"},
        {"shorter than a header", [](const std::string& p) { writeFile(p, std::string("SQLite format 3\0", 16)); },
         "not an SQLite database"},
        {"header with a bad page size",
         [](const std::string& p) {
             writeLargeProfile(p);
             // Bytes 16 and 17 of the header hold the page size, which must be a power of two.
             overwrite(p, 16, std::string("\x0b\xb8", 2));  // 3000
         },
         "not an SQLite database"},
        {"truncated to a partial page, with a live WAL",
         [&](const std::string& p) {
             withLiveWal(p);
             // 5 * 4096 + 1000 = 21480 bytes, the size named in the expected reason.
             fs::resize_file(p, 5 * 4096 + 1000);
         },
         "truncated: 21480 bytes is not a whole number of 4096-byte pages"},
        {"truncated to its first page",
         [](const std::string& p) {
             writeLargeProfile(p);
             // One whole page passes a check of the file size alone, so the loss has to be found
             // from the content.
             fs::resize_file(p, 4096);
         },
         "malformed"},
        {"last page cut off",
         [](const std::string& p) {
             writeLargeProfile(p);
             fs::resize_file(p, fs::file_size(p) - 4096);
         },
         "malformed"},
        {"damaged page, with a live WAL",
         [&](const std::string& p) {
             withLiveWal(p);
             // Offset 9 * 4096 is the start of the tenth page. The size and the header stay valid.
             overwrite(p, 9 * 4096, std::string(4096, '\xff'));  // a page the WAL does not replace
         },
         "malformed"},
        {"prefs table of another shape",
         [](const std::string& p) { RawDb(p).exec("create table prefs(key TEXT, value INTEGER)"); },
         "the prefs table has another layout"},
        {"typed value column, WAL mode",
         [](const std::string& p) {
             // The clean close removes the companions, so only the header still says WAL and the
             // main file is all there is to move.
             RawDb(p).exec("pragma journal_mode=wal;"
                           "create table prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value INTEGER)");
         },
         "the prefs table has another layout"},
        {"prefs is a view", [](const std::string& p) { RawDb(p).exec("create view prefs as select 1 as key"); },
         "prefs is a view, not a table"},
    };
    const std::string movedPrefix = "profile.sqlite3.corrupt-";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the directory, so files moved aside by the previous case are not counted in this
        // one.
        for (auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        c.make(path_);
        // Taken before the open, since the comparison needs the bytes as they were. The map sorts
        // its suffixes as \"\", \"-shm\", \"-wal\", the same order in which the moved files are
        // listed.
        std::map<std::string, std::string> before;  // suffix -> bytes
        for (const char* suffix : {"", "-shm", "-wal"})
            if (fs::exists(path_ + suffix)) before[suffix] = readFile(path_ + suffix);

        ScopedLogCapture cap;
        std::time_t t0 = std::time(nullptr);
        auto p = Prefs::open(path_);
        std::time_t t1 = std::time(nullptr);

        // The file and exactly the companions it had, byte for byte, under the new name.
        auto moved = entriesStartingWith(movedPrefix);
        ASSERT_FALSE(moved.empty());
        // The main file sorts first because its name is the beginning of its companions' names.
        const std::string movedPath = (dir_ / moved[0]).string();
        std::vector<std::string> expected;
        for (auto& [suffix, bytes] : before) {
            expected.push_back(moved[0] + suffix);
            EXPECT_EQ(readFile(movedPath + suffix), bytes) << "changed: " << suffix;
        }
        // Full equality also fails if the open left behind a companion that the damaged profile
        // did not have.
        EXPECT_EQ(moved, expected);
        // The name ends in the time of the move in seconds, which must fall between the clock
        // readings taken around the open.
        std::time_t stamp = std::stol(moved[0].substr(movedPrefix.size()));
        EXPECT_GE(stamp, t0);
        EXPECT_LE(stamp, t1);

        ASSERT_EQ(cap->lines().size(), 1u);
        const std::string& line = cap->lines()[0].text;
        EXPECT_EQ(cap->lines()[0].level, LogLevel::Error);
        const std::string head = "Profile " + path_ + " is not readable (";
        const std::string tail = "); moved it to " + movedPath + " and started a new profile";
        // Checked first because the subtraction below would wrap around if the line were shorter
        // than the tail.
        ASSERT_GT(line.size(), head.size() + tail.size()) << line;
        EXPECT_EQ(line.substr(0, head.size()), head) << line;
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;

        EXPECT_FALSE(p->hasKey("k1"));
        p->setInt("CoinCount", 5000);
        // Closing the store writes the pending value, so the reopen shows that the new profile
        // really works on disk.
        p.reset();
        EXPECT_EQ(Prefs::open(path_)->getInt("CoinCount"), 5000);
    }
}

TEST_F(PrefsTest, MovedAsideNameGetsANumberWhenTaken) {
    std::time_t now = std::time(nullptr);
    const std::string stem = path_ + ".corrupt-";
    // Takes the names of this second and the next five, so the open finds its name in use even if
    // the clock ticks on in between.
    for (std::time_t t = now; t <= now + 5; ++t) writeFile(stem + std::to_string(t), "older");
    writeFile(path_, "not a database at all");

    ScopedLogCapture cap;
    auto p = Prefs::open(path_);
    auto numbered = entriesStartingWith("profile.sqlite3.corrupt-");
    // Keeps only names ending in \"-1\". A plain time stamp ends in two digits, so the older files
    // drop out.
    std::erase_if(numbered, [](const std::string& n) { return n.size() < 2 || n.substr(n.size() - 2) != "-1"; });
    ASSERT_EQ(numbered.size(), 1u);
    EXPECT_EQ(readFile(dir_ / numbered[0]), "not a database at all");
    EXPECT_TRUE(cap->containsSubstring("moved it to " + (dir_ / numbered[0]).string()));
    for (std::time_t t = now; t <= now + 5; ++t) EXPECT_EQ(readFile(stem + std::to_string(t)), "older");
}

TEST_F(PrefsTest, KeysAreExactTextIncludingCaseAndDigits) {
    const char* keys[] = {"Tutorial", "tutorail", "tutorial", "UnlockCar", "UnlockCar1",
                          "UnlockCar12", "UnlockCar2", "CarCounter1"};
    {
        auto p = Prefs::open(path_);
        for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) p->setInt(keys[i], i + 100);
        p->setInt("tutorail", 1);  // leaves "Tutorial" alone
    }
    auto p = Prefs::open(path_);
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
        SCOPED_TRACE(keys[i]);
        // Key i holds i + 100, so UnlockCar12 at index 5 must give 105. Only \"tutorail\" was
        // written again, with 1.
        EXPECT_EQ(p->getInt(keys[i]), std::string(keys[i]) == "tutorail" ? 1 : i + 100);
    }
    EXPECT_FALSE(p->hasKey("UnlockCar3"));
}

TEST_F(PrefsTest, CreatesParentDirectoriesOrFailsWhenItCannot) {
    const std::string nested = (dir_ / "a" / "b" / "profile.sqlite3").string();
    Prefs::open(nested)->setInt("x", 1);
    EXPECT_EQ(Prefs::open(nested)->getInt("x"), 1);

    writeFile(dir_ / "plainfile", "x");
    // The parent is a regular file, so no directory can be made there.
    EXPECT_THROW(Prefs::open((dir_ / "plainfile" / "profile.sqlite3").string()), ProfileError);
    EXPECT_THROW(Prefs::open(dir_.string()), ProfileError);  // a directory, not a profile file
    // A directory given as the profile must be refused, not moved aside like a damaged file.
    EXPECT_TRUE(fs::is_directory(dir_));
    EXPECT_THROW(Prefs::open(""), ProfileError);
}

TEST_F(PrefsTest, NamesThatLookLikeUrisArePlainFiles) {
    // Returns to the old working directory however the test ends, and before TearDown deletes the
    // one it moved into.
    struct Cwd {
        fs::path old = fs::current_path();
        ~Cwd() { fs::current_path(old); }
    } restore;
    fs::current_path(dir_);
    // Read as a URI, this name would mean a database in memory, and nothing would be left after
    // the close.
    const std::string name = "file:profile?mode=memory";
    Prefs::open(name)->setInt("CoinCount", 5000);
    // Looks for the literal name through its full path, which proves that a file of that name is
    // on disk.
    EXPECT_EQ(RawDb((dir_ / name).string()).rows("select value from prefs"), std::vector<std::string>{"5000"});
    EXPECT_EQ(Prefs::open(name)->getInt("CoinCount"), 5000);
}

TEST_F(PrefsTest, CurrentStoreIsSetByTheAppAndClearedWhenItCloses) {
    EXPECT_EQ(Prefs::currentOrNull(), nullptr);
    EXPECT_THROW(Prefs::current(), std::logic_error);
    auto p = Prefs::open(":memory:");
    Prefs::setCurrent(p.get());
    EXPECT_EQ(&Prefs::current(), p.get());
    // The current store is a plain pointer that does not own the object, so destroying the store
    // must clear it.
    p.reset();
    EXPECT_EQ(Prefs::currentOrNull(), nullptr);
}

}  // namespace
}  // namespace rb
