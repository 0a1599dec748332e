/*
 * Fills the challenge progress panel once, shortly after start, through a call bound by name in
 * the constructor. DelayCheck leaves the panel untouched unless the game type is Challenge and the
 * saved count lies in 0 to 3. A standard exception on the way is logged and ends the update there.
 */
#include "game/menus/challenge_handler.h"

#include <exception>
#include <string>

#include "game/profile/catalogue.h"
#include "game/profile/game_types.h"
#include "game/profile/splash.h"
#include "game/run/wired.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace rb::game {

ChallengeHandler::ChallengeHandler() { bind("DelayCheck", &ChallengeHandler::DelayCheck); }

void ChallengeHandler::start() { invoke("DelayCheck", kCheckDelay); }

void ChallengeHandler::DelayCheck() {
    try {
        Log::info("challenge value =" + std::to_string(wired(challengeSelection, "challengeSelection").CurrentChallenge));
        if (Splash::Instance().gametype != Gametype::Challenge) return;
        const int done = Prefs::current().getInt("chalng", 0);
        // Stars of courses not yet done keep their scene state, except the first.
        static constexpr float kFill[] = {0.f, 0.33f, 0.69f, 1.f};
        // Guards the table lookup below as well as the one-digit text; a count of 2 gives "02/03"
        // and a fill of 0.69.
        if (done < 0 || done > 3) return;
        const std::string count = "0" + std::to_string(done) + "/03";
        heading_text->text = count;
        course_text->text = count + " COURSE COMPLETED";
        // This star is set either way, so a count of 0 hides it.
        level_1_starts->setActive(done >= 1);
        if (done >= 2) level_2_starts->setActive(true);
        if (done >= 3) level_3_starts->setActive(true);
        progress_filler->setFillAmount(kFill[done]);
        Log::info("chk challenge " + std::to_string(done));
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

void ChallengeHandler::listReferences(ReferenceList& refs) const {
    refs("challengeSelection", challengeSelection)("heading_text", heading_text)("course_text", course_text)
        ("progress_filler", progress_filler)("level_1_starts", level_1_starts)("level_2_starts", level_2_starts)
        ("level_3_starts", level_3_starts);
}

}  // namespace rb::game
