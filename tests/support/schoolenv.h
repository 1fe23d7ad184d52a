#pragma once

#include "core/appcontext.h"
#include "core/programstate.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QDateTime>

namespace bv::test {

// A school folder with the practice year, the fakes and a state that points at the folder,
// with the clock at 10:00 on 3 Sep 2024.
struct SchoolEnv {
    SchoolFixture school;
    FakeServices fakes;
    ProgramState state;
    AppContext ctx{state, fakes.services()};

    explicit SchoolEnv(const QString& year = QStringLiteral("0000-00")) : school(year) {
        school.applyTo(state);
        fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(10, 0)));
    }
};

} // namespace bv::test
