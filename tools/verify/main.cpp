// billiards-verify FILE…: checks game records offline (RecordVerifier.h).
// Exit status: 0 every shot of every file follows from its strike, 1 a
// mismatch, 2 a file could not be read (or bad usage).
#include "tools/verify/RecordVerifier.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Printed to stdout for --help, and to stderr on an unknown option or when no file is named.
constexpr const char* kUsage =
    "usage: billiards-verify [--quiet] FILE...\n"
    "\n"
    "Replays every shot of each game record (.bgrec, as billiards-server --records\n"
    "writes them) with the simulation core and the server's judgement, and says\n"
    "shot by shot whether the report and the verdict follow from the strike.\n"
    "\n"
    "  --quiet   print only the mismatches and the summary\n"
    "  --help    this text\n"
    "\n"
    "Exit status: 0 all match, 1 a mismatch, 2 a file cannot be read.\n";

} // namespace

int main(int argc, char** argv) {
    bool quiet = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Help wins at once, with status 0, even if files or other options came before it.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--quiet" || a == "-q") {
            quiet = true;
        } else if (a.size() > 1 && a[0] == '-') {
            std::fprintf(stderr, "billiards-verify: unknown option %s\n\n%s", argv[i], kUsage);
            return 2;
        } else {
            files.emplace_back(a);
        }
    }
    if (files.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // One engine serves every file, since VerifyRecord brings it into each shot's state whatever
    // earlier files left in it.
    desk::CShotEngine engine;
    bool unreadable = false;
    bool mismatch = false;
    for (const std::string& file : files) {
        const gamerecord::ReadResult read = gamerecord::ReadFile(file);
        // An unreadable file is reported and skipped, so the others are still checked, but the run
        // ends with status 2.
        if (!read.Ok()) {
            std::fprintf(stderr, "billiards-verify: %s: %s\n", file.c_str(), read.error.c_str());
            unreadable = true;
            continue;
        }
        if (files.size() > 1)
            std::printf("%s\n", file.c_str());
        const verify::Outcome out = verify::VerifyRecord(*read.record, engine);
        const verify::Line* first = nullptr;
        for (const verify::Line& line : out.lines) {
            // The first mismatching line is kept for the summary even when --quiet hides the
            // matching ones.
            if (line.mismatch && !first)
                first = &line;
            if (!quiet || line.mismatch)
                std::printf("%s\n", line.text.c_str());
        }
        std::printf("%s: %d hand(s), %d shot(s), ", file.c_str(), out.hands, out.shots);
        if (out.Ok()) {
            std::printf("all match\n");
        } else {
            mismatch = true;
            // The summary's location is that line's text up to its first colon, e.g. "hand 1 shot
            // 7 (seat 0)".
            const std::string where = first->text.substr(0, first->text.find(':'));
            std::printf("%d mismatch(es), the first at %s\n", out.mismatches, where.c_str());
        }
    }
    std::fflush(stdout);
    // An unreadable file outranks a mismatch: a run with both exits 2.
    return unreadable ? 2 : mismatch ? 1 : 0;
}
