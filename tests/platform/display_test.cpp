// Whether a window can be opened, decided before the GUI object exists: a
// display, or a window platform that needs none.

#include "platform/display/DisplayCheck.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// missingDisplay takes the arguments and a getenv-like lookup that returns null for unset names;
// it returns an empty string when a window can be opened, otherwise a one-line reason.
TEST(DisplayCheck, ADisplayOrAHeadlessPlatformIsEnough) {
    using Env = std::map<std::string, std::string>;
    const struct {
        const char* what;
        std::vector<std::string> args;
        Env env;
        bool missing;
    } cases[] = {
        {"nothing at all", {}, {}, true},
        {"empty variables count as unset", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
        {"an X display", {}, {{"DISPLAY", ":0"}}, false},
        {"a Wayland display", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"offscreen", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"offscreen with options",
         {},
         {{"QT_QPA_PLATFORM", "offscreen:fontengine=freetype"}},
         false},
        {"minimal", {}, {{"QT_QPA_PLATFORM", "minimal"}}, false},
        {"a list with a headless entry", {}, {{"QT_QPA_PLATFORM", "xcb;offscreen"}}, false},
        {"xcb needs a display", {}, {{"QT_QPA_PLATFORM", "xcb"}}, true},
        {"wayland needs a display", {}, {{"QT_QPA_PLATFORM", "wayland;xcb"}}, true},
        {"-platform offscreen", {"-platform", "offscreen"}, {}, false},
        {"--platform=offscreen", {"--platform=offscreen"}, {}, false},
        {"-platform overrides the variable",
         {"-platform", "xcb"},
         {{"QT_QPA_PLATFORM", "offscreen"}},
         true},
        {"-platform without a name", {"-platform"}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"-display names one", {"-display", ":1"}, {}, false},
        {"a value that only looks like one", {"--player", "offscreen"}, {}, true},
        {"other arguments", {"-Embedding"}, {}, true},
    };
    // The rules shown by the cases: a QT_QPA_PLATFORM list separated by ';' suffices if any entry
    // is offscreen or minimal, and options after ':' are ignored. A -platform value overrides the
    // variable, a bare -platform falls back to it, and -display supplies a display; a headless
    // name counts only after -platform.
    for (const auto& c : cases) {
        const std::string reason =
            platform::missingDisplay(c.args, [&](const char* name) -> const char* {
                const auto it = c.env.find(name);
                return it == c.env.end() ? nullptr : it->second.c_str();
            });
        EXPECT_EQ(!reason.empty(), c.missing) << c.what << ": " << reason;
        if (c.missing) {
            EXPECT_NE(reason.find("needs a display"), std::string::npos) << c.what;
            // The reason must stay on a single line.
            EXPECT_EQ(reason.find('\n'), std::string::npos) << c.what;
        }
    }
}

} // namespace
