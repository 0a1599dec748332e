/*
 * Copies the current chapter's sky and fog colours into the listed cameras once, at start,
 * skipping handles that yield no camera.
 */
#include "scenes/gameplay/chapter_sky.h"

#include <algorithm>

#include "platform/core/references.h"

namespace rb::scenes {

void ChapterSky::start() {
    if (!chapterSelection || !chapters || chapters->empty()) return;
    // With four chapters, -1 gives 0 and 7 gives 3; the empty check above keeps the upper bound
    // from being -1.
    const auto index = static_cast<std::size_t>(
        std::clamp(chapterSelection->CurrentChapter, 0, static_cast<int>(chapters->size()) - 1));
    const game::ChapterRecord& ch = (*chapters)[index];
    for (const Handle<Camera>& h : cameras)
        if (Camera* c = h.get()) {
            c->clearColor = glm::vec4(ch.sky, 1.f);
            c->fogColor = glm::vec4(ch.fog, 1.f);
        }
}

void ChapterSky::listReferences(ReferenceList& refs) const {
    refs("chapterSelection", chapterSelection)("chapters", chapters)("cameras", cameras);
}

}  // namespace rb::scenes
