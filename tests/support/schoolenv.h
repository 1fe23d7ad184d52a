#pragma once

#include "core/appcontext.h"
#include "core/data/postingjournal.h"
#include "core/programstate.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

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

// The next start of the program, on the same folders, takes back the posting
// a stop left and says so in its box (holding text, when given).
inline void ExpectTakenBackAtNextStart(SchoolEnv& env, const QString& text = QString()) {
    ProgramState next;
    env.school.applyTo(next);
    AppContext nextStart{next, env.fakes.services()};
    env.fakes.dialogs.expectMessage(QStringLiteral("Posting Taken Back"), platform::Answer::OK,
                                    text);
    EXPECT_EQ(RecoverPostings(nextStart), Flow::Continue);
    env.fakes.dialogs.verifyAllUsed();
}

} // namespace bv::test
