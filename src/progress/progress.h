// The game in progress (`cProgress`): where the hero stands on the world
// map, the global flags and variables, lives and scores, the stage being
// played, the best scores, the challenge results and the hero status
// carried between stages. One record lives for the whole run; the story
// mode saves it in the slot files, the challenge mode in a file of its own,
// and free play never saves it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/record.h"
#include "platform/clock.h"
#include "stage_model/chara.h"

namespace qm {

constexpr size_t kGlobalFlagCount = 1000;
constexpr size_t kGlobalVariableCount = 1001;
// Lives of this value never run out.
constexpr int32_t kUnlimitedLives = 999999;

// A hero's status kept for the next stage: the hero's definition with the
// values of its running character, then five values of the stage.
class cCarriedHero : public cEdChara {
public:
    int32_t CarriedHp = 0;
    int32_t CarriedSp = 0;
    int32_t CarriedTime = 0;
    int32_t CarriedLives = 0;
    int32_t CarriedMusic = 0;

    const Layout& GetLayout() const override;
};

// The best score of one stage (with its entry variable setting) cleared in
// the story mode.
class cStageRecord : public cRecord {
public:
    int32_t StageVarOn = 0;
    int32_t StageVarNumber = 0;
    int32_t StageVarValue = 0;
    int32_t BestScore = 0;
    std::string StageBase;
    std::string RecordKey;

    cStageRecord() { Clear(); }
    const Layout& GetLayout() const override;
};

// One challenge's result; the list has one per challenge, in order.
class cChallengeRecord : public cRecord {
public:
    int32_t Cleared = 0;
    int32_t BestScore = 0;

    cChallengeRecord() { Clear(); }
    const Layout& GetLayout() const override;
};

// The save time as the platform's local-time structure stores it.
using SaveTime = CalendarTime;

class cProgress : public cRecord {
public:
    int32_t HasCarriedStatus = 0;
    int32_t MapX = 0;
    int32_t MapY = 0;
    // The world-map point variant being played; the stored value means
    // nothing and is set again before any use.
    int32_t CurrentPoint = 0;
    int32_t Lap = 0;
    int32_t StageVarOn = 0;  // nonzero: entering the stage sets a variable
    int32_t StageVarNumber = 0;
    int32_t StageVarValue = 0;
    int32_t WorldNumber = 0;  // story: the point's clear flag; challenge: its number from 1
    int32_t StageNumber = 0;  // within its sequence, from 1
    int32_t LivesAtEntry = 0;
    int32_t SpareLives = 0;
    int32_t StageScore = 0;
    int32_t TotalScore = 0;
    int32_t BestScoreTotal = 0;
    int32_t TimeTotal = 0;
    int32_t ClearTimeTotal = 0;  // hundredths of a second
    int32_t HpTotal = 0;
    int32_t SpTotal = 0;
    int32_t InSequence = 0;  // 1: a clear continues with the next number
    int32_t MusicNumber = 0;
    int32_t MusicLoop = 0;
    int32_t MapFacing = 0;
    int32_t LeftUnfinished = 0;
    int32_t PrevMapX = 0;
    int32_t PrevMapY = 0;
    int32_t ChallengesOpen = 0;
    int32_t SaveSlot = -1;
    int32_t AutoSave = 0;
    int32_t RankingShown = 0;
    int32_t RankingCategory = 0;
    int32_t HeroStartSet = 0;
    int32_t HeroStartX = 0;
    int32_t HeroStartY = 0;
    int32_t HeroStartFacing = 0;

    std::string StageBase;  // the stage file's name reduced by SetCurrentStage
    std::string RecordKey;  // the name the stage's best score is kept under
    std::string PlayerName;  // the ranking name

    std::array<uint16_t, 8> SavedAt{};  // a SaveTime
    std::vector<int32_t> CarriedGroups;  // per carry-over group: 1 holds a value
    std::vector<cCarriedHero> CarriedHeroes;
    std::vector<cStageRecord> StageRecords;
    std::vector<cChallengeRecord> ChallengeRecords;
    std::vector<int32_t> Flags;  // flag 0 is always 1
    std::vector<int32_t> Variables;

    // Taken at every stage start (TakeSnapshot), never stored: what a
    // retry goes back to.
    struct StageStartCopy {
        std::vector<int32_t> Variables;
        int32_t SpareLives = 0;
        int32_t TotalScore = 0;
    } stageStart;

    // The world-map point variant being played, by its place in the map's
    // lists (CurrentPoint is the point's); what its clear does is read
    // from it. Set at every stage entry from the map, never stored.
    int32_t currentVariant = -1;

    cProgress();
    const Layout& GetLayout() const override;

    SaveTime SavedTime() const;
    void SetSavedTime(const SaveTime& time);

    // Also run before every write: the map position and the challenge list
    // are made to fit the running game's map and settings.
    void Normalise() override;

protected:
    void Upgrade(uint32_t fileVersion) override;
};

// The record of the running game.
cProgress& Progress();

}  // namespace qm
