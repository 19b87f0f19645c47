// The whole-run tests' last check: the game's log holds no "ERROR" line. A failure lists every such line,
// so that one run shows all that went wrong.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace test_support {

// The lines of the log that hold "ERROR", each ending in a newline; empty when there are none.
inline std::string error_lines(const std::string& log) {
    std::istringstream in(log);
    std::string line, found;
    while (std::getline(in, line))
        if (line.find("ERROR") != std::string::npos) found += line + "\n";
    return found;
}

// For EXPECT_TRUE(no_error_line(log)): success when the log holds no "ERROR" line.
inline ::testing::AssertionResult no_error_line(const std::string& log) {
    const std::string found = error_lines(log);
    if (found.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the game's log holds errors:\n" << found;
}

} // namespace test_support
