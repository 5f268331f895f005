#pragma once
// A test step waits for the event that ends it: the event loop runs until the condition holds, for
// at most five seconds.

#include <QTest>

#include <functional>

namespace kelvo::test {

inline bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

} // namespace kelvo::test
