// The main of the end-to-end tests: the program under test comes first on the command line.

#include "tests/e2e/drill_session.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace hayakuchi::testsupport {
namespace {
std::string program;
} // namespace

const std::string& programUnderTest() {
    return program;
}

} // namespace hayakuchi::testsupport

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1)
        hayakuchi::testsupport::program = std::filesystem::absolute(argv[1]).string();
    return RUN_ALL_TESTS();
}
