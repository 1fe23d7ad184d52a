/*
 * Checks how typed text becomes a reminder's date or an alarm time, and how a time is turned back
 * into text and compared with the clock. A failing row of either table prints the text that was
 * typed.
 */
#include "office/reminders.h"

#include <gtest/gtest.h>

using namespace bv;
using Kind = ReminderDateLeave::Kind;

// The length is judged before the date: 1/5/2026 has 8 characters and is too short, while
// tomorrow!! has 10 and gets as far as failing as a date. Whenever the typed date is not taken,
// the text to show is today's.
TEST(Reminders, LeavingTheDateBox) {
    const QDate today(2026, 12, 13);
    struct Case {
        const char* typed;
        Kind kind;
        const char* shown;
        // In these rows it matters for an empty box alone, which is then Untyped instead of
        // TooShort.
        bool adding = false; // a new reminder
    };
    const Case cases[] = {
        {"12/25/2026", Kind::Shown, "Dec 25 2026"},
        {"Dec 25 2026", Kind::Shown, "Dec 25 2026"},
        {"01/05/2026", Kind::Shown, "Jan 05 2026"},
        {"Feb 3, 2027", Kind::Shown, "Feb 03 2027"},
        {"12/25/26", Kind::TooShort, "Dec 13 2026"}, // 9 characters or fewer
        {"1/5/2026", Kind::TooShort, "Dec 13 2026"},
        {"", Kind::TooShort, "Dec 13 2026"},
        {"02/30/2026", Kind::NotADate, "Dec 13 2026"},
        {"tomorrow!!", Kind::NotADate, "Dec 13 2026"},
        {"25.12.2026", Kind::NotADate, "Dec 13 2026"}, // never the machine's forms
        {"", Kind::Untyped, "Dec 13 2026", true},        // a new reminder's date nobody typed
        {"12/25/26", Kind::TooShort, "Dec 13 2026", true},
        {"12/25/2026", Kind::Shown, "Dec 25 2026", true},
    };
    for (const Case& c : cases) {
        const ReminderDateLeave left =
            LeaveReminderDate(QString::fromLatin1(c.typed), today, c.adding);
        EXPECT_EQ(left.kind, c.kind) << c.typed;
        EXPECT_EQ(left.text, QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(Reminders, AlarmTimes) {
    struct Case {
        const char* answer;
        QTime time; // invalid: not a time
    };
    const Case cases[] = {
        {"14:05", QTime(14, 5)},       {"2:05 PM", QTime(14, 5)},   {"2:05pm", QTime(14, 5)},
        {"12:00 AM", QTime(0, 0)},     {"12:30 pm", QTime(12, 30)}, {"2:05:00 PM", QTime(14, 5)},
        {" 7:45 ", QTime(7, 45)},      {"23:59:59", QTime(23, 59, 59)},
        {"24:00", QTime()},            {"13:00 PM", QTime()},       {"14:5", QTime()},
        {"12/25/2026", QTime()},       {"12/25/2026 14:05", QTime()}, {"noon", QTime()},
    };
    for (const Case& c : cases) {
        const auto t = ParseAlarmTime(QString::fromLatin1(c.answer));
        // An answer that is not a time gives no value, which becomes an invalid QTime here and so
        // equals the QTime() rows.
        EXPECT_EQ(t.value_or(QTime()), c.time) << c.answer;
    }
    EXPECT_EQ(AlarmTimeText(QTime(0, 7)), "12:07:00 AM");
    EXPECT_EQ(AlarmRingText(QTime(0, 7, 30)), "* * *  Greetings!  It is now 12:07a.  * * *");
    EXPECT_EQ(AlarmRingText(QTime(12, 0)), "* * *  Greetings!  It is now 12:00p.  * * *");
    // Due a few seconds late as well, so a check need not hit the exact second.
    EXPECT_TRUE(AlarmDue(QTime(14, 5), QTime(14, 5, 4)));
    EXPECT_FALSE(AlarmDue(QTime(14, 5), QTime(14, 4, 59)));
}
