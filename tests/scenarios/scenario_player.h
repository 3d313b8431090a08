#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/scenarios/window_scenarios.h"

namespace kobrana::scenarios {

/// Whether a step gives the window input, rather than looking at it.
inline bool IsInput(const Step& step) { return step.op < Op::ExpectFocus; }

/// What a window's driver does: `act` gives input, `check` says what differs from an expected
/// step ("" when nothing does), and `soon` runs a function from the window's event loop shortly,
/// also from within a run's.
template <typename Driver>
std::vector<std::string> Play(const Scenario& scenario, Driver& driver) {
    // A run started by a step followed by steps meant for during it: those are played from the
    // run's own event loop, and the time it ends is taken.
    using Clock = std::chrono::steady_clock;
    std::vector<std::string> failures;
    Clock::time_point lastInputDuringRun{};
    Clock::time_point runEnded{};
    const auto playOne = [&](std::size_t index) {
        const Step& step = scenario.steps[index];
        const std::string differs = driver.check(step);
        if (!differs.empty()) {
            failures.push_back("step " + std::to_string(index + 1) + ": " + differs);
        }
    };
    const std::vector<Step>& steps = scenario.steps;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        const Step& step = steps[index];
        if (step.op == Op::ExpectRunEndedWithin) {
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                runEnded - lastInputDuringRun);
            if (took.count() > step.number) {
                failures.push_back("step " + std::to_string(index + 1) + ": the run ended " +
                                   std::to_string(took.count()) + " ms after the input");
            }
            continue;
        }
        std::size_t duringEnd = index + 1;
        while (duringEnd < steps.size() && steps[duringEnd].duringRun) ++duringEnd;
        if (duringEnd == index + 1) {
            driver.act(step);
            playOne(index);
            continue;
        }
        bool played = false;
        driver.soon([&, index, duringEnd] {
            played = true;
            for (std::size_t during = index + 1; during < duringEnd; ++during) {
                driver.act(steps[during]);
                if (IsInput(steps[during])) lastInputDuringRun = Clock::now();
                playOne(during);
            }
        });
        driver.act(step);
        runEnded = Clock::now();
        if (!played) failures.push_back("the run was over before the steps meant for during it");
        index = duringEnd - 1;
    }
    return failures;
}

/// Plays `scenario` on `driver` and expects it to pass; one marked as a known fault of this window
/// must still fail, so that no mark outlives the fix.
template <typename Driver>
void ExpectPlays(const Scenario& scenario, Driver& driver, bool markedFailing) {
    const std::vector<std::string> failures = Play(scenario, driver);
    std::string said;
    for (const std::string& failure : failures) said += "\n  " + failure;
    if (markedFailing) {
        EXPECT_FALSE(failures.empty())
            << scenario.name << ": passes now, though marked as failing here ("
            << scenario.fault.reason << "): take the mark away";
    } else {
        EXPECT_TRUE(failures.empty()) << scenario.name << said;
    }
}

/// A name for a scenario that test names allow: its ASCII words, after its number.
inline std::string TestNameOf(std::size_t index, const std::string& name) {
    std::string test = "S" + std::to_string(100 + index).substr(1);
    bool gap = true;
    for (const char c : name) {
        const bool word =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (word && gap) test += '_';
        if (word) test += c;
        gap = !word;
    }
    return test;
}

/// The scenarios' test names, for INSTANTIATE_TEST_SUITE_P.
inline std::string ScenarioTestName(const ::testing::TestParamInfo<std::size_t>& info) {
    return TestNameOf(info.param, WindowScenarios()[info.param].name);
}

}  // namespace kobrana::scenarios
