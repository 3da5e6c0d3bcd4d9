/*
 * Gives the anime records their layouts, maps a frame's negative control codes, and fills in anime
 * sets from old files. Each GetLayout builds a static table on its first call and returns it to
 * every record. A field that carries a version number is present only in files from that version
 * on.
 */
#include "data/databases/anime.h"

#include "platform/text_encoding.h"

namespace qm {

// For example, -2 yields Loop, while -5 or 3 yields None, so the player treats those as columns.
AnimeControl ControlOf(int32_t cell) {
    switch (cell) {
    case -1: return AnimeControl::Hold;
    case -2: return AnimeControl::Loop;
    case -3: return AnimeControl::Switch;
    case -4: return AnimeControl::End;
    default: return AnimeControl::None;
    }
}

cDbAnimeFrame::cDbAnimeFrame() { Clear(); }

const Layout& cDbAnimeFrame::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbAnimeFrame::cell>("cell"),
        Fixed<&cDbAnimeFrame::duration>("duration"),
        Fixed<&cDbAnimeFrame::locked>("locked"),
        Text<&cDbAnimeFrame::name>("name"),
    }};
    return layout;
}

cDbAnime::cDbAnime() { Clear(); }

const Layout& cDbAnime::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbAnime::editorValue1>("editorValue1", 55),
        Fixed<&cDbAnime::editorValue2>("editorValue2", 55),
        Fixed<&cDbAnime::editorValue3>("editorValue3", 55),
        Text<&cDbAnime::name>("name"),
        RecordList<&cDbAnime::frames>("frames"),
    }};
    return layout;
}

cDbAnimeSet::cDbAnimeSet() { Clear(); }

const Layout& cDbAnimeSet::GetLayout() const {
    static const Layout layout{{
        Fixed<&cDbAnimeSet::offsetInvincible>("offsetInvincible"),
        Fixed<&cDbAnimeSet::offsetBlockChara>("offsetBlockChara"),
        Fixed<&cDbAnimeSet::offsetFlying>("offsetFlying", 119),
        Text<&cDbAnimeSet::name>("name"),
        RecordList<&cDbAnimeSet::animes>("animes"),
    }};
    return layout;
}

void cDbAnimeSet::Upgrade(uint32_t fileVersion) {
    // Before 128 a set had exactly the four fixed animations (the step at
    // 119, which also made them four, is covered by this one), and the two
    // flying ones got their names only from then on.
    if (fileVersion < 128) {
        static const std::string flying = Utf8ToCp932("飛行");
        static const std::string flyingMoving = Utf8ToCp932("飛行移動");
        // Resizing pads a shorter list with default animations and drops any beyond the four. For
        // example, a version-120 set holding two gets slots 2 and 3 added, and these are then
        // named.
        animes.resize(kAnimeSetFixedSlots);
        animes[kAnimeFlying].name = flying;
        animes[kAnimeFlyingMoving].name = flyingMoving;
    }
}

}  // namespace qm
