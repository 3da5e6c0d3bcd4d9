/*
 * The game side posts sound and music messages to the main window, and the window thread's
 * handlers play them and write a line to the sound log when it is open. Scene music is sent by
 * kind only: the handler looks the piece up in the project's scene-music table. Stage music
 * carries its number, and its loop flag travels separately through musicLoop, which
 * RequestStageMusic stores before sending.
 */
#include "sound/sound_requests.h"

#include "report/guarded.h"
#include "platform/text_encoding.h"
#include "platform/window.h"

namespace qm {

void PlaySystemSound(int number) {
    SendToMainWindow({MSG_PLAY_SOUND, static_cast<uintptr_t>(static_cast<intptr_t>(number)), 0});
}

void RequestSceneMusic(LastMusicRequest& last, int32_t number, int32_t loop, int kind) {
    // Only a looping request for the same non-zero number as a looping last request is dropped.
    // Last {5,1} and new {5,1} sends nothing, while new {5,0} is sent.
    if (number != 0 && loop != 0 && last.number == number && last.loop != 0) return;
    last = {number, loop};
    SendToMainWindow({MSG_MUSIC, static_cast<uintptr_t>(kind), 0});
}

bool StageMusicWanted(int32_t bgm, bool bgmKeep, int32_t musicNumber, bool freshStart) {
    // Bgm 0 is always asked for on a fresh start. With Bgm 3, BgmKeep set and musicNumber 3 there
    // is no request; a retry asks only when musicNumber is no longer 3.
    if (freshStart) return bgm == 0 || !bgmKeep || bgm != musicNumber;
    return bgm != musicNumber;
}

void RequestStageMusic(int32_t number, int32_t loop, int32_t& musicLoop) {
    // The flag is written before the message goes out, so the window thread finds it when it
    // handles the request.
    musicLoop = loop;
    SendToMainWindow({MSG_MUSIC, kMusicStage, number});
}

void HandleSoundRequest(cSoundEffectLayer& effects, int number, SoundLog& log, uint32_t frame) {
    int played = number;
    // A bad number is reported even when the table is empty; only then does the function return
    // without playing.
    if (number < 0 || static_cast<size_t>(number) >= effects.Count()) {
        ReportBadArrayIndex(number, effects.Count(), kEffectReportSize);
        played = 0;
    }
    if (effects.Count() == 0) return;
    const bool sounded = effects.PlaySoundEffect(played);
    if (!log.IsOpen()) return;
    // The line names the number asked for and the file of the effect actually played, which is
    // effect 0 after a bad number.
    std::string line = "effect " + std::to_string(number);
    if (played != number) line += " (no such effect: 0)";
    line += " " + Cp932ToUtf8(effects.Source(played).fileName) + (sounded ? " played" : " silent");
    log.Write(frame, line);
}

void ApplyMusicSwitch(cMusicPlayer& music, bool on) {
    if (music.Initialised() && !on)
        music.Close();
    else if (!music.Initialised() && on)
        music.Init(1, DefaultOggSlots(), DefaultMidiSlots(), kMusicSlotCount);
}

namespace {
std::string MusicLine(int kind, int32_t number, const char* action) {
    return "music kind " + std::to_string(kind) + " number " + std::to_string(number) + " " + action;
}
}  // namespace

void HandleMusicRequest(cMusicPlayer& music, int kind, int32_t number, const MusicRequestData& data, SoundLog& log,
                        uint32_t frame) {
    // The stage also uses its kind as its slot, so stage music lives in slot kMusicStage.
    int slot = kind;
    bool loop = false;
    if (kind == kMusicStage) {
        // musicNumber is a reference member, so this write reaches the progress record even
        // through the const data.
        data.musicNumber = number;
        loop = data.musicLoop != 0;
    } else {
        // Kinds beyond the scene table are reported and taken as the first.
        const size_t count = data.sceneMusic.size();
        if (kind < 0 || static_cast<size_t>(kind) >= count) {
            ReportBadArrayIndex(kind, count, sizeof(int32_t));
            slot = 0;
        }
        // The bad kind has already been reported; with no scene music there is nothing to play.
        if (count == 0) return;
        number = data.sceneMusic[static_cast<size_t>(slot)];
        // A kind with no loop flag in the table plays once.
        loop = static_cast<size_t>(slot) < data.sceneMusicLoop.size() && data.sceneMusicLoop[static_cast<size_t>(slot)];
    }
    if (number == 0) {
        // The stage's slot still takes the "none" entry's file.
        if (kind == kMusicStage && !data.bgms.empty()) music.SetSlot(slot, data.bgms[0].file, data.bgms[0].volume);
        music.Stop();
        log.Write(frame, MusicLine(kind, number, "stop"));
        return;
    }
    // The entry by guarded access; an empty database has none to give.
    if (data.bgms.empty()) {
        ReportBadArrayIndex(number, 0, sizeof(cDbBgm));
        return;
    }
    const cDbBgm& entry = GuardedAt(data.bgms, number);
    music.SetSlot(slot, entry.file, entry.volume);
    const bool played = music.Play(0, slot, loop, false, true);
    // "music is off" is checked first, because an uninitialised player cannot play either way.
    const char* result = !music.Initialised() ? ": music is off" : played ? ": playing" : ": cannot play";
    log.Write(frame, MusicLine(kind, number, "play") + " " + Cp932ToUtf8(entry.file) + (loop ? " looping" : " once") +
                         result);
}

}  // namespace qm
