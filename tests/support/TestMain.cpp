#include "tests/support/TestMain.h"

#include <gtest/gtest.h>
#include <utility>

namespace test_support {

namespace {

struct CRegistration {
    int rank = 0;
    ApplicationFactory make;
};

// A function-local object: registrations run from other files' static
// initialisers, in an order nobody controls.
CRegistration& registration() {
    static CRegistration r;
    return r;
}

} // namespace

bool RegisterApplication(int rank, ApplicationFactory make) {
    CRegistration& r = registration();
    if (rank > r.rank)
        r = {rank, std::move(make)};
    return true;
}

} // namespace test_support

int main(int argc, char** argv) {
    std::shared_ptr<void> app;
    if (const auto& make = test_support::registration().make)
        app = make(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
