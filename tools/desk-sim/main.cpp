// desk-sim: runs one shot of the desk simulation without a window and prints
// the result as JSON. Bad input gets one error line on stderr and exit code 2.

#include "CSimOptions.h"
#include "RackFile.h"
#include "ResultJson.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "desk/physics/CShotEngine.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Exit status for every kind of bad input, whether parse errors or rack-file errors. Success
// returns 0.
constexpr int kBadInput = 2;

// Prints one line to stderr, prefixed with the program name, and returns kBadInput so callers can
// return it directly.
int fail(const std::string& message) {
    std::fprintf(stderr, "desk-sim: %s\n", message.c_str());
    return kBadInput;
}

} // namespace

int main(int argc, char** argv) {
    // argv[0] is dropped, so the parser sees only the arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    desksim::CSimOptions options;
    std::string error;
    if (!desksim::ParseSimOptions(args, options, error))
        return fail(error + " (" + desksim::SimUsage() + ")");
    if (options.help) {
        std::fputs(desksim::SimHelp(), stdout);
        return 0;
    }

    desk::SphereRecords rack{};
    if (options.rackFile) {
        std::string text;
        // The parse runs only if the read succeeded, and either failure fills the same error.
        if (!desksim::readRackFile(*options.rackFile, text, error) ||
            !desksim::parseRack(text, rack, error))
            return fail(error);
    } else {
        rack = desk::standardRack(options.seed);
    }

    desk::CShotEngine engine;
    engine.SetMyGroup(options.group);
    engine.PlaceRack(rack);

    std::vector<desksim::TraceStep> trace;
    desk::CShotEngine::StepObserver onStep;
    if (options.trace) {
        // Runs for each step and reads the positions from the engine rather than from the report,
        // turning each ball's x and y into interface units. engine and trace are captured by
        // reference and both outlive RunShot.
        onStep = [&](const desk::StepReport&) {
            desksim::TraceStep step{};
            for (int i = 0; i < desk::kBallCount; ++i) {
                const desk::Vec3 p = engine.Ball(i).position;
                step[static_cast<std::size_t>(i)] = {desk::toInterface(p.x),
                                                     desk::toInterface(p.y)};
            }
            trace.push_back(step);
        };
    }
    const desk::ShotOutcome result =
        engine.RunShot({options.arc, options.speed, options.tip}, onStep);
    // Passing a null trace is how resultJson is told to leave out the per-step positions.
    const std::string json = desksim::resultJson(result.balls, result.judge, result.steps,
                                                 options.trace ? &trace : nullptr);
    // fwrite writes exactly json.size() bytes to standard output.
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}
