/*
 * Parses desk-sim's arguments into Options with a loop of its own. Each argument is either the
 * --trace switch or a name that takes the next argument as its value. Numbers are read with
 * from_chars and checked against a Range table. Local flags track which options were seen, so the
 * rack/seed conflict and the three required options are checked once the loop ends.
 */
#include "Options.h"

#include <charconv>
#include <limits>

namespace desksim {

namespace {

// Accepts only text that from_chars consumes entirely as a base-10 int64_t inside [lo, hi]. Empty
// text, trailing characters as in "12x", a leading '+' or space, overflow and out-of-range values
// all fail, and out is left untouched. Example: "-5" with lo 0 parses but fails the lo check.
bool parseInteger(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < lo || value > hi)
        return false;
    out = value;
    return true;
}

struct Range {
    const char* name;
    int64_t lo;
    int64_t hi;
};

constexpr Range kArc{"--arc", -6283185, 6283185};
constexpr Range kSpeed{"--speed", 0, 2000};
constexpr Range kTip{"--tip", -750000, 500000};
constexpr Range kGroup{"--group", desk::kOpenTable, desk::kStripes};
constexpr Range kSeed{"--seed", 0, std::numeric_limits<uint32_t>::max()};

} // namespace

const char* usage() {
    return "usage: desk-sim [--rack FILE | --seed N] --arc A --speed S --tip T [--group G] "
           "[--trace]";
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    bool haveArc = false, haveSpeed = false, haveTip = false, haveSeed = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--trace") {
            out.trace = true;
            continue;
        }
        // range stays null only for --rack. --rack still goes through the value step, but its
        // value is stored as text.
        const Range* range = nullptr;
        if (a == "--arc")
            range = &kArc;
        else if (a == "--speed")
            range = &kSpeed;
        else if (a == "--tip")
            range = &kTip;
        else if (a == "--group")
            range = &kGroup;
        else if (a == "--seed")
            range = &kSeed;
        else if (a != "--rack") {
            error = "unknown argument '" + a + "'";
            return false;
        }
        // A name given as the last argument has no value to take.
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // The pre-increment consumes the value, so the loop's own ++i moves past it. The value is
        // never read as a name, even when it starts with --.
        const std::string& value = args[++i];
        if (range == nullptr) {
            out.rackFile = value;
            continue;
        }
        int64_t v = 0;
        if (!parseInteger(value, range->lo, range->hi, v)) {
            error = std::string(range->name) + " must be an integer from " +
                    std::to_string(range->lo) + " to " + std::to_string(range->hi) + ", not '" +
                    value + "'";
            return false;
        }
        // The Range's address picks the field. v is already bounded, and these bounds fit the
        // target types.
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
            // --group sets no flag, so leaving it out is not an error.
            out.group = static_cast<int>(v);
        } else {
            out.seed = static_cast<uint32_t>(v);
            haveSeed = true;
        }
    }
    // Checked after the loop, so option order does not matter. An explicit --seed 0 still counts
    // as given.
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
