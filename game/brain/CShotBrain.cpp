/*
 * Each request gets a fresh search on the shared engine; the best strike found is kept as the plan
 * and then spoiled by the level's aim noise.
 */
#include "game/brain/CShotBrain.h"

#include "game/brain/CShotSearch.h"

namespace brain {

referee::CTablePosition positionOf(const ShotRequest& request, const ShotChoice& choice) {
    referee::CTablePosition p = request.position;
    if (choice.placement)
        p.PlaceCueBall({choice.placement->x, choice.placement->y});
    return p;
}

CShotBrain::CShotBrain(const BrainSettings& settings)
    : m_settings(settings), m_noise(settings.seed) {}

ShotChoice CShotBrain::Choose(const ShotRequest& request) {
    CShotSearch search(m_engine, request, m_settings.simulationBudget);
    const Candidate best = search.Run();

    ShotChoice choice;
    choice.placement = best.placement;
    choice.planned = best.strike;
    // The noise draws two values on every call, so the same settings give the same choices only
    // when requests arrive in the same order.
    choice.strike = m_noise.Apply(best.strike, m_settings.level);
    choice.target = best.target;
    choice.pocket = best.pocket;
    choice.score = best.score;
    choice.expected = best.forecast;
    choice.simulations = search.Simulations();
    return choice;
}

} // namespace brain
