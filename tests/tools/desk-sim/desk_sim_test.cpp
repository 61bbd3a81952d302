/*
 * Runs the desk-sim binary in child processes through the shell and checks what it prints. Stdout
 * comes back through a pipe, and stderr goes to a temp file that is read after the child ends.
 * Rack files are built as JSON text in the test temp directory. The tests cover these cases:
 * byte-identical output across processes, pinned by an FNV-1a hash, with the expected JSON shape;
 * a rack file matching the same rack built from a seed; the per-step trace; the effect of --group;
 * a cue ball lost behind a pocket; one-line errors with exit code 2; and the help text.
 */
#include "desk/model/CTableLayout.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/StandardRack.h"
#include "desk/model/Units.h"
#include "tests/support/Fnv1a.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <ios>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit code stays -1 when popen fails or the child does not exit normally.
struct SimRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each name maps to one fixed path, so writing the same name again replaces the earlier file.
std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "desk_sim_" + name;
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// by the time the path is returned.
std::string writeTemp(const std::string& name, const std::string& text) {
    const std::string path = tempPath(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs desk-sim in a child process.
SimRun deskSim(const std::string& args) {
    // Every run redirects to this same file and overwrites it, so the err text read after pclose
    // belongs to this run only while runs do not overlap.
    const std::string errFile = tempPath("stderr.txt");
    // The args go into a shell command unchanged, so spaces split them into separate arguments,
    // just as on a command line.
    const std::string cmd = std::string(DESK_SIM) + " " + args + " 2>" + errFile;
    SimRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (pipe == nullptr)
        return run;
    std::array<char, 4096> buf{};
    std::size_t n = 0;
    // Stdout is drained to EOF before pclose, so the child never blocks on a full pipe while the
    // parent waits for it to exit.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        run.out.append(buf.data(), n);
    const int status = pclose(pipe);
    // A child killed by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = slurp(errFile);
    return run;
}

// Text that is not valid JSON, or not a JSON object, gives an empty object, so later lookups read
// as missing values.
QJsonObject parse(const std::string& text) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Positions are converted with toInterface, so the JSON carries the same units the rack records
// use.
std::string ballJson(int index, double x, double y, int status) {
    return "{\"index\":" + std::to_string(index) +
           ",\"x\":" + std::to_string(desk::toInterface(x)) +
           ",\"y\":" + std::to_string(desk::toInterface(y)) +
           ",\"status\":" + std::to_string(status) + "}";
}

// Every ball in its tray slot except the ones given.
std::string rackJson(const std::vector<std::tuple<int, double, double>>& onTable) {
    // Each of the 16 balls starts in its tray slot with status 1. An onTable entry with the same
    // index then places that ball at the given point with status 0, and a later match overrides an
    // earlier one. For example, {{15, -10, 5.65}} leaves ball 15 at (-10, 5.65) and puts the other
    // 15 balls in the tray.
    std::string json = "[";
    const desk::CViewGeometry view;
    for (int i = 0; i < 16; ++i) {
        const desk::WorldPoint slot = view.TraySlot(i);
        std::string ball = ballJson(i, slot.x, slot.y, 1);
        for (const auto& [b, x, y] : onTable)
            if (b == i)
                ball = ballJson(i, x, y, 0);
        json += (i ? "," : "") + ball;
    }
    return json + "]";
}

// The text with the first `what` replaced.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    // `what` must occur in `text`; when find returns npos, std::string::replace throws
    // std::out_of_range.
    text.replace(text.find(what), what.size(), with);
    return text;
}

// The hash of what the break below prints. It pins the simulation's results
// (and the output's form) even when both processes agree on a changed one;
// see kGoldenRun in tests/desk/physics/determinism_test.cpp for when and how
// to record a new value: the same change moves both.
constexpr uint64_t kGoldenBreak = 0xdd6e3029e355ed91;

// Runs the same strike in two separate processes, so any state that lives only inside one process
// cannot make the two outputs agree.
TEST(DeskSim, TheSameBreakPrintsTheSameBytesInTwoProcesses) {
    const SimRun first = deskSim("--seed 17 --arc -15000 --speed 2000 --tip 200000");
    const SimRun second = deskSim("--seed 17 --arc -15000 --speed 2000 --tip 200000");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    // A successful run writes nothing to stderr.
    EXPECT_TRUE(first.err.empty());
    const uint64_t printed = test_support::fnv1a(first.out);
    EXPECT_EQ(printed, kGoldenBreak) << "actual: 0x" << std::hex << printed;

    const QJsonObject result = parse(first.out);
    const QJsonArray balls = result.value(QLatin1String("balls")).toArray();
    ASSERT_EQ(balls.size(), 16);
    for (int k = 0; k < 16; ++k) {
        const QJsonObject b = balls[k].toObject();
        EXPECT_EQ(b.value(QLatin1String("index")).toInt(), k);
        EXPECT_TRUE(b.value(QLatin1String("x")).isDouble());
        EXPECT_TRUE(b.value(QLatin1String("y")).isDouble());
        EXPECT_EQ(b.value(QLatin1String("rotation")).toArray().size(), 12);
    }
    const QJsonObject judge = result.value(QLatin1String("judge")).toObject();
    EXPECT_EQ(judge.value(QLatin1String("m_bGone")).toArray().size(), 15);
    for (const char* name :
         {"m_bWhiteGone", "m_bOtherGone", "m_bIsTouch_Nothing", "m_bIsTouch_Other",
          "m_bIsTouch_No_Desk", "m_nFirst_Gone", "m_nNum_TouchDesk", "m_nFirst_Touch"})
        EXPECT_TRUE(judge.value(QLatin1String(name)).isDouble()) << name;
    EXPECT_GE(judge.value(QLatin1String("m_nFirst_Touch")).toInt(), 0);
    EXPECT_GT(result.value(QLatin1String("steps")).toInt(), 0);
    // The trace appears only when --trace is given.
    EXPECT_FALSE(result.contains(QLatin1String("trace")));
}

TEST(DeskSim, ARackFileGivesWhatTheSameRackBySeedGives) {
    // Writes the seed-5 rack's interface coordinates straight into x and y, with no status field,
    // so the file describes the same start as --seed 5.
    const desk::SphereRecords rack = desk::standardRack(5);
    std::string json = "{\"balls\":[";
    for (int k = 0; k < 16; ++k) {
        const auto& r = rack[static_cast<std::size_t>(k)];
        json += (k ? "," : "") + std::string("{\"index\":") + std::to_string(k) +
                ",\"x\":" + std::to_string(r.m_nX) + ",\"y\":" + std::to_string(r.m_nY) + "}";
    }
    json += "]}";
    const std::string file = writeTemp("rack5.json", json);
    const SimRun bySeed = deskSim("--seed 5 --arc 0 --speed 1800 --tip 0");
    const SimRun byFile = deskSim("--rack " + file + " --arc 0 --speed 1800 --tip 0");
    ASSERT_EQ(byFile.exitCode, 0) << byFile.err;
    EXPECT_EQ(bySeed.out, byFile.out);

    // The output itself is a rack desk-sim accepts.
    const std::string again = writeTemp("again.json", byFile.out);
    const SimRun next = deskSim("--rack " + again + " --arc 1570796 --speed 900 --tip 0");
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

TEST(DeskSim, TraceListsEveryStepsPositions) {
    const SimRun run = deskSim("--seed 2 --arc 0 --speed 600 --tip 0 --trace");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject result = parse(run.out);
    const QJsonArray trace = result.value(QLatin1String("trace")).toArray();
    // The trace has one entry per step. Each entry holds 16 balls, and each ball is a two-number
    // position.
    EXPECT_EQ(trace.size(), result.value(QLatin1String("steps")).toInt());
    ASSERT_FALSE(trace.isEmpty());
    EXPECT_EQ(trace[0].toArray().size(), 16);
    EXPECT_EQ(trace[0].toArray()[15].toArray().size(), 2);
    // The cue ball moves along +x from its spot.
    EXPECT_LT(trace[0].toArray()[15].toArray()[0].toInt(),
              trace[5].toArray()[15].toArray()[0].toInt());
}

TEST(DeskSim, TheGroupDecidesWhetherTheFirstContactWasIllegal) {
    // Ball 15 at (-10, 5.65) and ball 9 at (-4, 5.65) share a y coordinate, and arc 0 sends the
    // cue along +x, so ball 9 is touched first. Only the --group value changes between the two
    // runs, and it flips m_bIsTouch_Other from 1 to 0.
    const std::string file = writeTemp("stripe.json", rackJson({{15, -10, 5.65}, {9, -4, 5.65}}));
    const SimRun solids = deskSim("--rack " + file + " --arc 0 --speed 600 --tip 0 --group 0");
    const SimRun stripes = deskSim("--rack " + file + " --arc 0 --speed 600 --tip 0 --group 1");
    ASSERT_EQ(solids.exitCode, 0) << solids.err;
    const QJsonObject s = parse(solids.out).value(QLatin1String("judge")).toObject();
    const QJsonObject t = parse(stripes.out).value(QLatin1String("judge")).toObject();
    EXPECT_EQ(s.value(QLatin1String("m_nFirst_Touch")).toInt(), 9);
    EXPECT_EQ(s.value(QLatin1String("m_bIsTouch_Other")).toInt(), 1);
    EXPECT_EQ(t.value(QLatin1String("m_bIsTouch_Other")).toInt(), 0);
}

// A full-power shot that skirts the bottom-left pocket and, without ending
// a step in it, runs on behind it: the pocket takes the cue ball.
TEST(DeskSim, ACueBallThatSlipsOutBehindACornerPocketIsReportedPocketed) {
    const std::string file = writeTemp("skirt.json", rackJson({{15, 13.046278, -0.322652}}));
    // Speed 2000 is the highest value the tool accepts; the bad-input cases reject 2001.
    const SimRun run = deskSim("--rack " + file + " --arc -2978230 --speed 2000 --tip 0");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject result = parse(run.out);
    const QJsonObject cue = result.value(QLatin1String("balls")).toArray()[15].toObject();
    EXPECT_EQ(cue.value(QLatin1String("status")).toInt(), 2);
    EXPECT_EQ(result.value(QLatin1String("judge"))
                  .toObject()
                  .value(QLatin1String("m_bWhiteGone"))
                  .toInt(),
              1);
    EXPECT_LT(result.value(QLatin1String("steps")).toInt(), 1001);
    const double x = cue.value(QLatin1String("x")).toDouble() / 1e6;
    const double y = cue.value(QLatin1String("y")).toDouble() / 1e6;
    // The final cue position, divided by 1e6 before the lookup, must lie in pocket 5 as
    // CTableLayout sees it, not merely past the table edge.
    EXPECT_EQ(desk::CTableLayout().PocketAt(x, y), 5) << x << ", " << y;
}

TEST(DeskSim, BadInputGetsOneErrorLineAndExitCodeTwo) {
    const std::string strike = " --arc 0 --speed 1000 --tip 0";
    std::string fifteen = rackJson({});
    // Cutting at the last ",{" drops ball 15's record and closes the array, which leaves 15
    // records with indices 0 to 14.
    fifteen = fifteen.substr(0, fifteen.rfind(",{")) + "]";
    // Every tray ball has status 1, so only ball 0's status becomes 3.
    const std::string badStatus = replaced(rackJson({}), "\"status\":1", "\"status\":3");
    struct Case {
        const char* name;
        std::string args;
        const char* mentions;
    };
    // In the fractional case ball 0 gets "x":0.5, and its integer value moves to an extra "z" key.
    // In the index case ball 2 is labelled 7.
    const Case cases[] = {
        {"malformed json", "--rack " + writeTemp("bad1.json", "[{\"x\":1,") + strike, "JSON"},
        {"fifteen records", "--rack " + writeTemp("bad2.json", fifteen) + strike, "16"},
        {"bad status", "--rack " + writeTemp("bad3.json", badStatus) + strike, "status"},
        {"far off the table", "--rack " + writeTemp("bad4.json", rackJson({{3, 900, 0}})) + strike,
         "\"x\""},
        {"fractional position",
         "--rack " + writeTemp("bad5.json", replaced(rackJson({}), "\"x\":", "\"x\":0.5,\"z\":")) +
             strike,
         "\"x\""},
        {"index out of order",
         "--rack " + writeTemp("bad6.json", replaced(rackJson({}), "\"index\":2", "\"index\":7")) +
             strike,
         "index"},
        {"no such file", "--rack /nonexistent/rack.json" + strike, "cannot read"},
        {"not an object", "--rack " + writeTemp("bad7.json", "{\"other\":1}") + strike, "balls"},
        {"speed too high", "--seed 1 --arc 0 --speed 2001 --tip 0", "--speed"},
        {"negative speed", "--seed 1 --arc 0 --speed -1 --tip 0", "--speed"},
        {"tip out of range", "--seed 1 --arc 0 --speed 100 --tip 600000", "--tip"},
        {"arc not a number", "--seed 1 --arc 12a --speed 100 --tip 0", "--arc"},
        {"arc beyond a turn", "--seed 1 --arc 7000000 --speed 100 --tip 0", "--arc"},
        {"group", "--seed 1 --arc 0 --speed 100 --tip 0 --group 2", "--group"},
        {"missing strike", "--seed 1 --arc 0", "required"},
        {"seed and rack", "--seed 1 --rack x.json" + strike, "either"},
        {"unknown flag", "--seed 1 --fast" + strike, "unknown"},
        {"value missing", "--seed 1" + strike + " --group", "needs a value"},
    };
    for (const auto& c : cases) {
        const SimRun run = deskSim(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.name;
        EXPECT_TRUE(run.out.empty()) << c.name;
        ASSERT_FALSE(run.err.empty()) << c.name;
        EXPECT_EQ(run.err.rfind("desk-sim: ", 0), 0u) << c.name << ": " << run.err;
        // The first newline must be the last character, so the message is exactly one line that
        // ends in a newline.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.mentions), std::string::npos) << c.name << ": " << run.err;
    }
}

TEST(DeskSim, HelpDescribesEveryOptionAndRunsNoShot) {
    // The last form shows that --help wins over other flags and needs no strike, so no "required"
    // error is raised.
    for (const char* help : {"--help", "-h", "--seed 1 --help"}) {
        const SimRun run = deskSim(help);
        EXPECT_EQ(run.exitCode, 0) << help << ": " << run.err;
        EXPECT_TRUE(run.err.empty()) << help << ": " << run.err;
        EXPECT_EQ(run.out.rfind("usage: desk-sim ", 0), 0u) << help << ": " << run.out;
        for (const char* option :
             {"--rack", "--seed", "--arc", "--speed", "--tip", "--group", "--trace", "--help"})
            EXPECT_NE(run.out.find(option), std::string::npos) << help << ": " << option;
    }
}

} // namespace
