#include "platform/store/prefs.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <sqlite3.h>

#include "platform/core/log.h"

namespace rb {
namespace fs = std::filesystem;

namespace {

Prefs* gCurrent = nullptr;
std::uint64_t gRevisionClock = 0;

// Waiting for a lock is fine when the profile opens or the player asked to save, not in a frame.
constexpr int kOpenBusyMs = 1000;
constexpr int kSaveBusyMs = 1000;
constexpr int kFrameBusyMs = 0;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
    "('int','float','text')), value)";
constexpr const char* kCompanions[] = {"-wal", "-shm"};

// The file is there but is not a profile we can read: move it aside and start again.
struct NotAProfile {
    std::string reason;
};
// Another connection holds the file, so it cannot be checked without touching its companions.
struct InUse {};

bool isCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Raises the right failure for a SQLite error while opening.
[[noreturn]] void failOpen(sqlite3* db, int rc, const std::string& path, const char* step) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (isCorruption(rc)) throw NotAProfile{msg};
    throw ProfileError("Profile " + path + ": " + step + " failed: " + msg);
}

const char* kindName(std::size_t index) {
    static const char* names[] = {"int", "float", "text"};
    return names[index];
}

// Debian's SQLite parses "file:" names as URIs, which would let a relative path carry open options.
std::string sqliteName(const std::string& path) {
    return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

bool anyExists(const std::string& base) {
    std::error_code ec;
    return fs::exists(base, ec) || fs::exists(base + "-wal", ec) || fs::exists(base + "-shm", ec);
}

struct Companions {
    bool wal = false, shm = false;
    bool has(std::string_view suffix) const { return suffix == "-wal" ? wal : shm; }
};

Companions companionsOf(const std::string& path) {
    std::error_code ec;
    return {fs::exists(path + "-wal", ec), fs::exists(path + "-shm", ec)};
}

// Renames the profile and the companions it had to "<path>.corrupt-<t>[-n]" and returns the new
// name. Companions must move too: left behind, SQLite would replay a stale WAL into the new file.
// Companions that only our own check created are empty and are removed instead.
std::string moveAside(const std::string& path, Companions before) {
    std::string stem = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = stem;
    for (int n = 1; anyExists(target); ++n) target = stem + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec)
        throw ProfileError("Profile " + path + " is not readable and cannot be moved to " + target +
                           ": " + ec.message());
    for (const char* suffix : kCompanions) {
        std::string from = path + suffix;
        if (!before.has(suffix)) {
            fs::remove(from, ec);
            continue;
        }
        fs::rename(from, target + suffix, ec);
        if (ec)
            throw ProfileError("Profile " + path + ": cannot move " + from + " to " + target + suffix +
                               ": " + ec.message());
    }
    return target;
}

// SQLite reports a profile it may not write as "disk I/O error" or "attempt to write a readonly
// database", or not at all until the first save; the player needs to hear which file or folder
// lacks the permission. The folder matters too: the journal files are made beside the profile.
void checkWritable(const std::string& path) {
    auto denied = [](const std::string& p, int mode) {
        if (faccessat(AT_FDCWD, p.c_str(), mode, AT_EACCESS) == 0) return std::string();
        return std::string(std::strerror(errno));
    };
    std::error_code ec;
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        if (!fs::exists(file, ec)) continue;
        const std::string what = file == path ? "the file" : "its journal file " + file;
        if (auto why = denied(file, R_OK); !why.empty())
            throw ProfileError("Profile " + path + ": " + what + " is not readable (" + why + ")");
        if (auto why = denied(file, W_OK); !why.empty())
            throw ProfileError("Profile " + path + ": " + what + " is not writable (" + why + ")");
    }
    fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    if (auto why = denied(folder, W_OK | X_OK); !why.empty())
        throw ProfileError("Profile " + path + ": the folder " + folder + " is not writable (" + why +
                           "); the profile keeps its journal files beside it");
}

std::uint32_t bigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

// Reads the database header with plain file reads, so that SQLite never opens a file that is not
// a database (it could delete or rewrite the companions before we move them aside). Returns false
// for an empty file, which becomes a profile in place.
bool checkHeader(const std::string& path) {
    std::error_code ec;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw ProfileError("Profile " + path + ": cannot read its size: " + ec.message());
    if (size == 0) return false;

    unsigned char h[100] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ProfileError("Profile " + path + ": cannot open it for reading");
    in.read(reinterpret_cast<char*>(h), sizeof h);
    static const char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    if (in.gcount() < static_cast<std::streamsize>(sizeof h) || std::memcmp(h, kMagic, 16) != 0)
        throw NotAProfile{"not an SQLite database"};
    std::uint32_t pageSize = bigEndian(h + 16, 2);
    if (pageSize == 1) pageSize = 65536;
    const bool validPageSize = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    if (!validPageSize || h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2 || h[21] != 64 ||
        h[22] != 32 || h[23] != 32)
        throw NotAProfile{"not an SQLite database"};
    // SQLite writes whole pages only; a partial one means the file lost its tail.
    if (size % pageSize != 0)
        throw NotAProfile{"truncated: " + std::to_string(size) + " bytes is not a whole number of " +
                          std::to_string(pageSize) + "-byte pages"};
    return true;
}

std::string columnText(sqlite3_stmt* st, int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Runs one statement to its end and returns the first column of each row. With `busyIsInUse`, a
// lock held elsewhere raises InUse instead of a failure.
std::vector<std::string> query(sqlite3* db, const std::string& path, const char* sql, const char* step,
                               bool busyIsInUse = false) {
    std::vector<std::string> rows;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) rows.push_back(columnText(st, 0));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        if (busyIsInUse && isBusy(rc)) throw InUse{};
        failOpen(db, rc, path, step);
    }
    return rows;
}

// Fails unless the file reads cleanly and its prefs table, if there is one, is exactly ours: a
// different column type would change what the stored values turn into.
void checkContents(sqlite3* db, const std::string& path, bool busyIsInUse) {
    // quick_check reads every page of every tree, so it trips on damaged and missing pages.
    auto check = query(db, path, "PRAGMA quick_check", "integrity check", busyIsInUse);
    if (check.empty() || check[0] != "ok") {
        std::string first = check.empty() ? "no result" : check[0];
        for (char& c : first)
            if (c == '\n') c = ' ';
        throw NotAProfile{"integrity check: " + first};
    }
    auto types = query(db, path, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE",
                       "reading the schema", busyIsInUse);
    if (types.empty()) return;
    if (types[0] != "table") throw NotAProfile{"prefs is a " + types[0] + ", not a table"};

    struct Column {
        std::string name, type;
        int notNull, pk;
    };
    std::vector<Column> cols;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            cols.push_back({lower(columnText(st, 1)), lower(columnText(st, 2)), sqlite3_column_int(st, 3),
                            sqlite3_column_int(st, 5)});
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        if (busyIsInUse && isBusy(rc)) throw InUse{};
        failOpen(db, rc, path, "reading the table layout");
    }
    bool ours = cols.size() == 3 && cols[0].name == "key" && cols[0].type == "text" && cols[0].pk == 1 &&
                cols[1].name == "kind" && cols[1].type == "text" && cols[1].notNull == 1 &&
                cols[1].pk == 0 && cols[2].name == "value" && cols[2].type.empty() && cols[2].pk == 0;
    if (!ours) throw NotAProfile{"the prefs table has another layout"};
}

// Checks an existing file on a connection that changes no byte of it or of its companions: the
// exclusive locking mode keeps the WAL index in memory instead of the -shm file, and with
// checkpoint-on-close off and the WAL kept, closing writes nothing back. Returns false, having
// checked nothing, when another connection has the file open.
bool checkUntouched(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(sqliteName(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    struct Closer {
        sqlite3* db;
        ~Closer() { sqlite3_close(db); }
    } closer{db};
    if (rc != SQLITE_OK) failOpen(db, rc, path, "opening for a check");
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int persist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    sqlite3_busy_timeout(db, 0);
    query(db, path, "PRAGMA locking_mode=EXCLUSIVE", "locking");
    try {
        checkContents(db, path, /*busyIsInUse=*/true);
    } catch (const InUse&) {
        return false;
    }
    return true;
}

// The float's shortest decimal form as a double, so that other tools show 0.312 rather than
// 0.31200000643; it reads back as the same float.
double storedDouble(float f) {
    char buf[32];
    auto written = std::to_chars(buf, buf + sizeof buf, f);
    double d = f;
    if (written.ec == std::errc()) std::from_chars(buf, written.ptr, d);
    return static_cast<float>(d) == f ? d : static_cast<double>(f);
}

}  // namespace

Prefs::Prefs(std::string path) : path_(std::move(path)) { revise(); }

void Prefs::revise() { revision_ = ++gRevisionClock; }

Prefs::~Prefs() {
    if (gCurrent == this) gCurrent = nullptr;
    if (db_ && !pending_.empty() && !commit(kSaveBusyMs))
        Log::error("Profile " + path_ + ": " + std::to_string(pending_.size()) +
                   " unsaved writes lost on close");
    closeDatabase();
}

std::unique_ptr<Prefs> Prefs::open(const std::string& path) {
    if (path.empty()) throw ProfileError("Profile path is empty");
    std::unique_ptr<Prefs> prefs(new Prefs(path));
    Companions before;
    if (path != ":memory:") {
        fs::path parent = fs::path(path).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec)
            throw ProfileError("Profile " + path + ": cannot create directory " + parent.string() +
                               ": " + ec.message());
        if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
            throw ProfileError("Profile " + path + " is not a regular file");
        checkWritable(path);
        before = companionsOf(path);
    }
    try {
        prefs->openDatabase();
        return prefs;
    } catch (const NotAProfile& bad) {
        prefs->closeDatabase();
        prefs->cache_.clear();
        prefs->revise();
        std::string moved = moveAside(path, before);
        Log::error("Profile " + path + " is not readable (" + bad.reason + "); moved it to " + moved +
                   " and started a new profile");
    }
    try {
        prefs->openDatabase();
    } catch (const NotAProfile& bad) {
        throw ProfileError("Profile " + path + ": a new profile is not readable either (" + bad.reason +
                           ")");
    }
    return prefs;
}

void Prefs::openDatabase() {
    bool checked = true;  // nothing there yet, or checked without changing a byte
    std::error_code ec;
    if (path_ != ":memory:" && fs::exists(path_, ec) && checkHeader(path_)) checked = checkUntouched(path_);

    int rc = sqlite3_open_v2(sqliteName(path_).c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) failOpen(db_, rc, path_, "opening");
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    // Someone else has the file open; it is shared with them, so check it here as it is.
    if (!checked) checkContents(db_, path_, /*busyIsInUse=*/false);

    auto mode = query(db_, path_, "PRAGMA journal_mode=WAL", "setting the journal mode");
    if (path_ != ":memory:" && (mode.empty() || mode[0] != "wal"))
        Log::warning("Profile " + path_ + ": journal mode is " + (mode.empty() ? "unknown" : mode[0]) +
                     ", not wal");
    query(db_, path_, "PRAGMA synchronous=NORMAL", "setting the sync mode");
    query(db_, path_, kCreateTable, "creating the prefs table");

    auto prepare = [&](const char* sql, sqlite3_stmt** st) {
        int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (r != SQLITE_OK) failOpen(db_, r, path_, "preparing statements");
    };
    prepare("BEGIN IMMEDIATE", &begin_);
    prepare("COMMIT", &commit_);
    prepare("ROLLBACK", &rollback_);
    // An update by key, then an insert when it found no row: most frames rewrite keys that exist,
    // and this is much cheaper for them than an upsert.
    prepare("UPDATE prefs SET kind = ?2, value = ?3 WHERE key = ?1", &update_);
    prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &insert_);
    loadCache();
}

void Prefs::loadCache() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
    auto row = [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            Log::warning("Profile " + path_ + ": skipped a row whose key is not text");
            return;
        }
        std::string key = columnText(s, 0);
        std::string kind = columnText(s, 1);
        int type = sqlite3_column_type(s, 2);
        auto skip = [&](const std::string& why) {
            Log::warning("Profile " + path_ + ": skipped key '" + key + "' (" + why + ")");
        };
        Value v;
        if (kind == "int") {
            sqlite3_int64 n = sqlite3_column_int64(s, 2);
            if (type != SQLITE_INTEGER) return skip("int kind without an integer value");
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return skip("integer out of 32-bit range");
            v = static_cast<int>(n);
        } else if (kind == "float") {
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return skip("float kind without a number");
            v = static_cast<float>(sqlite3_column_double(s, 2));
        } else if (kind == "text") {
            if (type != SQLITE_TEXT) return skip("text kind without a text value");
            v = columnText(s, 2);
        } else {
            return skip("unknown kind '" + kind + "'");
        }
        cache_.insert_or_assign(std::move(key), Entry{std::move(v), false});
    };
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    revise();
    if (rc != SQLITE_DONE) failOpen(db_, rc, path_, "loading");
}

void Prefs::closeDatabase() {
    pending_.clear();
    for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &update_, &insert_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

const Prefs::Value* Prefs::find(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second.value;
}

int Prefs::getInt(std::string_view key, int def) const {
    const Value* v = find(key);
    const int* p = v ? std::get_if<int>(v) : nullptr;
    return p ? *p : def;
}

float Prefs::getFloat(std::string_view key, float def) const {
    const Value* v = find(key);
    const float* p = v ? std::get_if<float>(v) : nullptr;
    return p ? *p : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    const Value* v = find(key);
    const std::string* p = v ? std::get_if<std::string>(v) : nullptr;
    return p ? *p : std::string(def);
}

bool Prefs::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::optional<PrefKind> Prefs::kindOf(std::string_view key) const {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    return static_cast<PrefKind>(v->index());
}

Prefs::Entry& Prefs::entryFor(std::string_view key) {
    revise();
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(std::string(key), Entry{}).first;
    if (!it->second.pending) {
        it->second.pending = true;
        pending_.push_back(&*it);
    }
    return it->second;
}

void Prefs::setInt(std::string_view key, int v) { entryFor(key).value = v; }
void Prefs::setFloat(std::string_view key, float v) { entryFor(key).value = v; }
void Prefs::setString(std::string_view key, std::string_view v) {
    entryFor(key).value.emplace<std::string>(v);
}

int Prefs::writeRow(const std::string& key, const Value& v) {
    auto run = [&](sqlite3_stmt* st) {
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, kindName(v.index()), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&v)) {
            sqlite3_bind_int(st, 3, *i);
        } else if (const float* f = std::get_if<float>(&v)) {
            sqlite3_bind_double(st, 3, storedDouble(*f));
        } else {
            const std::string& s = std::get<std::string>(v);
            sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);  // the bound texts belong to the cache
        return rc;
    };
    int rc = run(update_);
    if (rc == SQLITE_DONE && sqlite3_changes(db_) == 0) rc = run(insert_);
    return rc;
}

bool Prefs::commit(int busyTimeoutMs) {
    if (pending_.empty()) return true;
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    if (rc == SQLITE_DONE) {
        for (auto* item : pending_) {
            rc = writeRow(item->first, item->second.value);
            if (rc != SQLITE_DONE) break;
        }
        if (rc == SQLITE_DONE) {
            rc = sqlite3_step(commit_);
            sqlite3_reset(commit_);
        }
    }
    if (rc != SQLITE_DONE) {
        std::string msg = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        // A locked or full disk fails every frame until it clears: one line per outage, not per frame.
        if (!failing_)
            Log::error("Profile " + path_ + ": cannot save " + std::to_string(pending_.size()) +
                       " pending writes (" + msg + "); keeping them for the next try");
        failing_ = true;
        return false;
    }
    for (auto* item : pending_) item->second.pending = false;
    pending_.clear();
    ++commits_;
    if (failing_) Log::info("Profile " + path_ + ": saved again");
    failing_ = false;
    return true;
}

bool Prefs::save() { return commit(kSaveBusyMs); }
void Prefs::commitFrame() { commit(kFrameBusyMs); }

Prefs& Prefs::current() {
    if (!gCurrent) throw std::logic_error("no profile store is set");
    return *gCurrent;
}
Prefs* Prefs::currentOrNull() { return gCurrent; }
void Prefs::setCurrent(Prefs* p) { gCurrent = p; }

}  // namespace rb
