/*
 * Table-driven checks of functions that turn typed answers, file sizes and message headers into
 * values or display texts. They need no school, files or windows, since each call depends on its
 * arguments alone. The tables concentrate on the edges, where a limit, a rounding or a fallback
 * takes over.
 */
#include "reports/bulkselections.h"

#include <gtest/gtest.h>

using namespace bv;

TEST(BulkSelections, ClassAnswersAndClassLists) {
    struct Answer {
        const char* text;
        int64_t classNumber; // 0: none
        const char* weekday;
        bool valid;
    };
    // A weekday counts only as its three letters, in either case, so "Tuesday" is refused. Numbers
    // lose their fraction, must be above zero and are capped at 1000000000000000.
    const Answer answers[] = {
        {"12", 12, "", true},      {"tue", 0, "TUE", true},  {"TUE", 0, "TUE", true},
        {"Tuesday", 0, "", false}, {"0", 0, "", false},      {"", 0, "", false},
        {"x", 0, "", false},       {"12.5", 12, "", true},   {"99999", 99999, "", true},
        {"-3", 0, "", false},      {"99999999999999999999999", 1000000000000000, "", true},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.text);
        const auto got = ParseClassAnswer(QString::fromLatin1(a.text));
        ASSERT_EQ(got.has_value(), a.valid);
        if (got) {
            EXPECT_EQ(got->classNumber, a.classNumber);
            EXPECT_EQ(got->weekday, QString::fromLatin1(a.weekday));
        }
    }
    EXPECT_EQ(WeekdayName("SUN"), "Sunday");

    struct List {
        const char* entry;
        std::optional<QList<int64_t>> classes;
    };
    // Without a colon the entry is no list at all, which differs from a list where nothing was
    // usable, as in "a:b". Empty and zero parts are skipped, a part is cut to three characters
    // ("1234" gives 123), and the result stops at ten classes.
    const List lists[] = {
        {"12:2:36", QList<int64_t>{12, 2, 36}},
        {"12:1234", QList<int64_t>{12, 123}},
        {"12::5", QList<int64_t>{12, 5}},
        {"12:0:5", QList<int64_t>{12, 5}},
        {":7", QList<int64_t>{7}},
        {"a:b", QList<int64_t>{}},
        {"12", std::nullopt},
        {"1:2:3:4:5:6:7:8:9:10:11:12", QList<int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const List& l : lists)
        EXPECT_EQ(ParseClassList(QString::fromLatin1(l.entry)), l.classes) << l.entry;
}

TEST(BulkSelections, LogSizeAdvice) {
    struct Case {
        int64_t bytes, units;
        bool ask;
        const char* advice;
    };
    // A unit is 1020 bytes, rounded down: 103019 still gives 100, and 103020 gives 101, where the
    // advice changes. Anything under one unit counts as empty and asks no question.
    const Case cases[] = {
        {0, 0, false, "The file is empty."},
        {1019, 0, false, "The file is empty."},
        {1020, 1, true, "That's Ok.  There's no reason to empty it, unless you want to."},
        {102000, 100, true, "That's Ok.  There's no reason to empty it, unless you want to."},
        {103019, 100, true, "That's Ok.  There's no reason to empty it, unless you want to."},
        {103020, 101, true, "That's probably big enough.  If you want to empty it, click Yes."},
    };
    for (const Case& c : cases) {
        const LogSizeAdvice a = AdviseOnLogSize(c.bytes);
        EXPECT_EQ(a.units, c.units) << c.bytes;
        EXPECT_EQ(a.askToEmpty, c.ask) << c.bytes;
        EXPECT_EQ(a.advice, c.advice) << c.bytes;
    }
    EXPECT_TRUE(EmptyLogText(AdviseOnLogSize(102000), "\r\n")
                    .endsWith("\r\n\r\nAt the present time the size of that file is 100KB.\r\n\r\nThat's Ok.  "
                              "There's no reason to empty it, unless you want to."));
}

TEST(BulkSelections, MailboxPagesAndDates) {
    struct Page {
        int messages, page;
        int count, first, last;
        const char* status;
    };
    // Pages count from 0 but messages from 1, ten to a page. Page 1 of 11 messages starts at 1 *
    // 10 + 1 = 11, and its last is held to 11 by the message count. An empty mailbox has first 1
    // and last 0, a range with nothing in it.
    const Page pages[] = {
        {0, 0, 0, 1, 0, ""},
        {1, 0, 1, 1, 1, "Page 1 - Messages 1 to 1 - End of Messages"},
        {10, 0, 1, 1, 10, "Page 1 - Messages 1 to 10 - End of Messages"},
        {11, 0, 2, 1, 10, "Page 1 - Messages 1 to 10"},
        {11, 1, 2, 11, 11, "Page 2 - Messages 11 to 11 - End of Messages"},
        {20, 1, 2, 11, 20, "Page 2 - Messages 11 to 20 - End of Messages"},
    };
    for (const Page& p : pages) {
        // Joins both inputs into one number for the failure trace: 11 messages on page 1 show as
        // 1101.
        SCOPED_TRACE(p.messages * 100 + p.page);
        EXPECT_EQ(MailboxPageCount(p.messages), p.count);
        EXPECT_EQ(MailboxPageFirst(p.page), p.first);
        EXPECT_EQ(MailboxPageLast(p.page, p.messages), p.last);
        EXPECT_EQ(MailboxStatusText(p.page, p.messages), p.status);
    }
    EXPECT_EQ(MailboxCaption(1), "Brelvano Has Found 1 Message on the Server");
    EXPECT_EQ(MailboxCaption(0), "Brelvano Has Found 0 Messages on the Server");

    struct Date {
        const char* header;
        const char* column;
    };
    // The date stays as the sender wrote it, with no shift of time zone: 23:30 at -0800 is already
    // 6 March in UTC but shows as the 5th. A missing weekday is filled in from the date. Text that
    // is no date keeps its first three characters and the seven after the fourth, hence "Tueday
    // the".
    const Date dates[] = {
        {"Tue, 05 Mar 2024 10:00:00 +0000", "Tue 05 Mar"},
        {"5 Mar 2024 10:00:00 +0000", "Tue 05 Mar"},
        {"Tue, 5 Mar 2024 23:30:00 -0800 (PST)", "Tue 05 Mar"},
        {"Wed, 01 Jan 2025 00:00:00 +1400", "Wed 01 Jan"},
        {"Tuesday the fifth", "Tueday the"},
        {"", ""},
    };
    for (const Date& d : dates)
        EXPECT_EQ(MailboxDateColumn(QString::fromLatin1(d.header)), d.column) << d.header;
}
