#pragma once
// One search for the best strike from one position: the candidates of the
// ghost-ball plans, refined and varied in simulation, then safer shots when
// nothing pots cleanly. Used by CShotBrain, one search per request.

#include "desk/physics/CShotEngine.h"
#include "game/brain/Forecast.h"
#include "game/brain/CShotBrain.h"
#include "game/brain/ShotPlans.h"
#include "game/brain/TableState.h"

#include <limits>
#include <optional>
#include <vector>

namespace brain {

struct Candidate {
    desk::Strike strike;
    std::optional<CueSpot> placement;
    int target = -1;
    int pocket = -1;
    double score = -std::numeric_limits<double>::infinity();
    Forecast forecast;
};

class CShotSearch {
public:
    // `engine` must be idle, as left by a finished shot.
    CShotSearch(desk::CShotEngine& engine, const ShotRequest& request, int budget);

    Candidate Run();
    int Simulations() const { return m_nSimulations; }

private:
    struct Trial {
        desk::ShotOutcome outcome;
        Forecast forecast;
        double score = 0;
        bool targetPotted = false;
        std::optional<Vec2> targetDirection; // how the tracked ball first moved
    };
    struct Refined {
        double angle = 0;
        bool potted = false;
        bool onLine = false; // the target ran at the pocket but did not drop
    };

    bool BudgetLeft() const { return m_nSimulations < m_nBudget; }
    Trial Simulate(const desk::Strike& strike, const std::optional<CueSpot>& placement, int track);
    void Consider(const Candidate& c, const Trial& t);
    double ScoreOf(const Forecast& f, const desk::ShotOutcome& o) const;

    void SearchBreak();
    std::vector<ShotPlan> Proposals(std::vector<std::optional<CueSpot>>& placements) const;
    Refined Refine(const ShotPlan& plan, const std::optional<CueSpot>& placement, int32_t speed,
                   double startAngle, int maxTrials);
    void SearchPlans();
    void SearchSafety(const std::optional<CueSpot>& placement, Vec2 cue);
    CueSpot FallbackPlacement() const;

    desk::CShotEngine& m_engine;
    ShotRequest m_request;
    TableState m_table;
    int m_nGroup;
    int m_nBudget;
    int m_nSimulations = 0;
    Candidate m_best;
};

// The world position a placement becomes once the desk reads it back.
Vec2 worldOf(const CueSpot& spot);
CueSpot spotAt(Vec2 world);

} // namespace brain
