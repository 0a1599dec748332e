#pragma once
// The persistent key-value store that holds the player's profile. Reads come from an in-memory
// cache; writes land in the cache at once and reach the SQLite file in one transaction at the end
// of the frame, so a crash loses at most the frame in progress.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rb {

enum class PrefKind { Int, Float, Text };

class ProfileError : public std::runtime_error { using runtime_error::runtime_error; };

class Prefs {
public:
    // Opens or creates the profile at `path` (":memory:" for an in-memory store), creating missing
    // parent directories. An empty file or a database without our table becomes a profile in place.
    // A file that is not a readable profile is moved aside, untouched, to "<path>.corrupt-<unix
    // time>" (its -wal/-shm companions to "<path>.corrupt-<t>-wal/-shm"), with one error line, and
    // a new profile starts. Throws ProfileError only when no profile can be had at all.
    static std::unique_ptr<Prefs> open(const std::string& path);
    ~Prefs();  // commits pending writes

    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A key that holds another kind than asked reads as the default.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    void setInt(std::string_view key, int v);
    void setFloat(std::string_view key, float v);
    void setString(std::string_view key, std::string_view v);
    bool hasKey(std::string_view key) const;
    std::optional<PrefKind> kindOf(std::string_view key) const;

    bool save();         // commit pending writes now; false when some could not be written
    void commitFrame();  // end of every frame: all pending writes in one transaction
    std::size_t pendingWrites() const { return pending_.size(); }
    // Transactions written since the store opened; a frame without writes writes none.
    std::uint64_t commits() const { return commits_; }
    const std::string& path() const { return path_; }
    // New with every write and load, and never the same for two stores: a value read once holds for
    // as long as this does.
    std::uint64_t revision() const { return revision_; }

    // The store the game uses (set by the app / test fixtures; not owned).
    static Prefs& current();  // throws std::logic_error when none is set
    static Prefs* currentOrNull();
    static void setCurrent(Prefs* p);

private:
    using Value = std::variant<int, float, std::string>;
    struct Entry {
        Value value;
        bool pending = false;
    };
    // Transparent hashing so that string_view lookups allocate nothing.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Cache = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    explicit Prefs(std::string path);
    void openDatabase();  // throws ProfileError, or NotAProfile (prefs.cpp) for a bad file
    void closeDatabase();
    void loadCache();
    void revise();
    const Value* find(std::string_view key) const;
    Entry& entryFor(std::string_view key);
    bool commit(int busyTimeoutMs);
    int writeRow(const std::string& key, const Value& v);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    Cache cache_;
    // Keys written since the last successful commit, each once; map nodes never move or die.
    std::vector<Cache::value_type*> pending_;
    std::uint64_t commits_ = 0;
    std::uint64_t revision_ = 0;
    bool failing_ = false;  // the last commit failed; log again only once it recovers
};

}  // namespace rb
