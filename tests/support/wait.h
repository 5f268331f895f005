#pragma once
// Waiting for other programs, sockets and processes: the event loop runs until the condition holds,
// for a few seconds at the most, so that an answer that never comes fails the test, not hangs it.

#include <QTest>

#include <functional>

namespace kelvo::test {

inline constexpr int WaitMilliseconds = 5000;

inline bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, WaitMilliseconds);
}

} // namespace kelvo::test
