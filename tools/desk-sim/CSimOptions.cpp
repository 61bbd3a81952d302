/*
 * Parses desk-sim's command line into CSimOptions and supplies the usage and help texts.
 * ParseSimOptions gives cmdline::WalkOptions two callbacks, one for the single switch and one for
 * name-value options. Each numeric value is checked against its Range before it is stored. Flags
 * local to the call record which options were seen, so the rules that span several options run
 * only after the walk. SimUsage's line is also the first line of SimHelp's text.
 */
#include "CSimOptions.h"

#include "tools/cmdline/CommandLine.h"

#include <limits>
#include <string>

namespace desksim {

namespace {

// Name and inclusive bounds of one numeric option. The name is both what an argument is matched
// against and the label in the range error.
struct Range {
    const char* name;
    long long lo;
    long long hi;
};

constexpr Range kArc{"--arc", -6283185, 6283185};
constexpr Range kSpeed{"--speed", 0, 2000};
constexpr Range kTip{"--tip", -750000, 500000};
// The group's bounds come from the model's constants, and the help text lists -1, 0 and 1 for
// them.
constexpr Range kGroup{"--group", desk::kOpenTable, desk::kStripes};
// The top seed, 4294967295, still fits in long long, so Number can range-check it before the cast
// to uint32_t.
constexpr Range kSeed{"--seed", 0, std::numeric_limits<uint32_t>::max()};

} // namespace

const char* SimUsage() {
    return "usage: desk-sim [--rack FILE | --seed N] --arc A --speed S --tip T [--group G] "
           "[--trace]";
}

const char* SimHelp() {
    // The text is built once and kept in a static, so the pointer returned by c_str() stays valid
    // after the call returns.
    static const std::string text =
        std::string(SimUsage()) +
        "\n\n"
        "Runs one shot of the desk simulation without a window and prints the balls\n"
        "after it, the shot record and the step count as JSON on standard output.\n"
        "\n"
        "  --rack FILE  the balls before the shot: sixteen objects with x and y in\n"
        "               interface units (desk-sim's own output will do); default: the\n"
        "               standard rack\n"
        "  --seed N     the shuffle of the standard rack, 0-4294967295 (default 0)\n"
        "  --arc A      the cue's direction in radians x 1000000, -6283185-6283185\n"
        "  --speed S    the power, 0-2000\n"
        "  --tip T      the tip's height on the cue ball x 1000000, -750000-500000\n"
        "  --group G    the shooter's group: -1 open table, 0 solids, 1 stripes (default -1)\n"
        "  --trace      also list every step's ball positions\n"
        "  -h, --help   print this text and exit\n"
        "\n"
        "Bad input gets one line on standard error and exit code 2.\n";
    return text.c_str();
}

bool ParseSimOptions(const std::vector<std::string>& args, CSimOptions& out, std::string& error) {
    bool haveArc = false, haveSpeed = false, haveTip = false, haveSeed = false;
    // Only --trace is a switch. Every other name returns false and sets nothing.
    const auto isSwitch = [&](const std::string& name) {
        if (name != "--trace")
            return false;
        out.trace = true;
        return true;
    };
    // --rack is stored as given, without checks. Any other name must match a Range, and its value
    // must parse as an integer inside it. Example: --speed 2500 finds kSpeed, fails the 0 to 2000
    // check and yields "--speed must be an integer from 0 to 2000, not '2500'".
    const auto option = [&](const std::string& name, const std::string& value) {
        if (name == "--rack") {
            out.rackFile = value;
            return true;
        }
        const Range* range = nullptr;
        for (const Range* r : {&kArc, &kSpeed, &kTip, &kGroup, &kSeed})
            if (name == r->name)
                range = r;
        if (range == nullptr) {
            error = "unknown argument '" + name + "'";
            return false;
        }
        long long v = 0;
        if (!cmdline::Number(value, range->lo, range->hi, v)) {
            error = std::string(range->name) + " must be an integer from " +
                    std::to_string(range->lo) + " to " + std::to_string(range->hi) + ", not '" +
                    value + "'";
            return false;
        }
        // v is already inside its range, and the arc, speed, tip and seed bounds all fit their
        // target types, so these casts keep the value.
        if (range == &kArc) {
            out.arc = static_cast<int32_t>(v);
            haveArc = true;
        } else if (range == &kSpeed) {
            out.speed = static_cast<int32_t>(v);
            haveSpeed = true;
        } else if (range == &kTip) {
            out.tip = static_cast<int32_t>(v);
            haveTip = true;
        } else if (range == &kGroup) {
            // --group sets no flag because it is optional and otherwise keeps the struct's
            // default.
            out.group = static_cast<int>(v);
        } else {
            out.seed = static_cast<uint32_t>(v);
            haveSeed = true;
        }
        return true;
    };
    if (!cmdline::WalkOptions(args, isSwitch, option, out.help, error))
        return false;
    // When help is asked for, the required-option checks are skipped, so --help alone succeeds.
    if (out.help)
        return true;
    // Checked after the walk, so the order of --rack and --seed does not matter; an explicit
    // --seed 0 still counts as given.
    if (out.rackFile && haveSeed) {
        error = "give either --rack or --seed, not both";
        return false;
    }
    if (!haveArc || !haveSpeed || !haveTip) {
        error = "--arc, --speed and --tip are required";
        return false;
    }
    return true;
}

} // namespace desksim
