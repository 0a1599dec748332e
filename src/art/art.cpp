/*
 * Finds meshes, clips and sprites by name through linear scans of the three tables. A mesh or clip
 * is then held in a map for the process, so a known name is scanned and made once, while an
 * unknown one is not remembered and logs again on every request. Sprites take another path:
 * spriteAtlas() paints the whole table on its first call, and spriteImage() paints one sprite
 * afresh each time.
 */
#include "art/art.h"

#include <map>
#include <string>

#include "art/art_tables.h"
#include "platform/core/log.h"

namespace rb::art {
namespace {

// The pointer refers to the table's own storage, not to the span copied in, so it outlives this
// call. If a name were listed twice, the first entry would win.
template <class Table>
auto findEntry(Table table, std::string_view name) -> decltype(&table[0]) {
    for (const auto& e : table)
        if (e.name == name) return &e;
    return nullptr;
}

void missing(std::string_view kind, std::string_view name) {
    Log::error("No art for " + std::string(kind) + " \"" + std::string(name) + "\"");
}

// Made once per process; the art never changes while the game runs.
std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& meshCache() {
    // std::less<> lets find() compare a string_view directly, without building a std::string for
    // each lookup.
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
    return cache;
}
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& clipCache() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Mesh> mesh(std::string_view name) {
    auto& cache = meshCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto* entry = findEntry(detail::meshTable(), name);
    if (!entry) {
        missing("mesh", name);
        return nullptr;
    }
    auto made = std::make_shared<const Mesh>(entry->make(name));
    // The key is a copy, because the characters behind `name` belong to the caller and may be gone
    // by the next lookup.
    cache.emplace(std::string(name), made);
    return made;
}

std::shared_ptr<AudioClip> clip(std::string_view name) {
    auto& cache = clipCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const auto* entry = findEntry(detail::clipTable(), name);
    if (!entry) {
        missing("clip", name);
        return nullptr;
    }
    auto made = entry->make(name);
    cache.emplace(std::string(name), made);
    return made;
}

// Returns the caller's own view, even for an unknown name, so it stays valid only as long as the
// characters passed in.
std::string_view sprite(std::string_view name) {
    if (!hasSprite(name)) missing("sprite", name);
    return name;
}

bool hasMesh(std::string_view name) { return findEntry(detail::meshTable(), name) != nullptr; }
bool hasClip(std::string_view name) { return findEntry(detail::clipTable(), name) != nullptr; }
bool hasSprite(std::string_view name) { return findEntry(detail::spriteTable(), name) != nullptr; }

std::shared_ptr<const SpriteAtlas> spriteAtlas() {
    // A local static is initialised once even when several threads arrive together; later calls
    // only copy the pointer.
    static std::shared_ptr<const SpriteAtlas> atlas = [] {
        std::vector<SpriteSource> all;
        for (const auto& e : detail::spriteTable()) all.push_back(e.make(e.name));
        return std::make_shared<const SpriteAtlas>(SpriteAtlas::pack(std::move(all)));
    }();
    return atlas;
}

PixelImage spriteImage(std::string_view name) {
    const auto* entry = findEntry(detail::spriteTable(), name);
    if (!entry) {
        missing("sprite", name);
        return {};
    }
    return entry->make(name).image;
}

std::vector<std::string_view> meshNames() {
    std::vector<std::string_view> out;
    for (const auto& e : detail::meshTable()) out.push_back(e.name);
    return out;
}
std::vector<std::string_view> clipNames() {
    std::vector<std::string_view> out;
    for (const auto& e : detail::clipTable()) out.push_back(e.name);
    return out;
}
std::vector<std::string_view> spriteNames() {
    std::vector<std::string_view> out;
    for (const auto& e : detail::spriteTable()) out.push_back(e.name);
    return out;
}

}  // namespace rb::art
