#pragma once
// The message of the error a step raises (the system's own error, or the
// type named), or an empty text when it raises none; any other exception goes
// on to the test.
//
//   EXPECT_EQ(errorOf([&] { q.open(); }), "ORA-00942: ...");
//   EXPECT_EQ(errorOf<ReportError>([&] { report.print(printer); }), "...");
//   EXPECT_FALSE(errorOf([&] { sheet.rename("x/y"); }).isEmpty());
#include "platform/error.h"

#include <QString>
#include <functional>

namespace veska::test {

template <class Failure = veska::Error> QString errorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const Failure& e) {
        return e.message();
    }
    return {};
}

} // namespace veska::test
