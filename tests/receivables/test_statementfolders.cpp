/*
 * Checks which folder names may be deleted as statement folders and how a name yields its date.
 */
#include "receivables/statementfolders.h"

#include <gtest/gtest.h>

using namespace bv;

TEST(StatementFolderNames, OnlyTheRunsOwnFoldersCanBeDeleted) {
    struct Case {
        const char* name;
        bool deletable;
    };
    // A name must match in full: "Statements" and four digits, or "Class", a number and
    // "Statements-" with four digits. Path parts or a trailing blank rule it out.
    const Case cases[] = {
        {"Statements1211", true},
        {"Class 12 Statements-1211", true},
        {"Class 3 Statements-0101", true},
        {"Statements12-11", false}, // a single statement's folder is never listed
        {"Statements121", false},
        {"Statements12111", false},
        {"Statements\\..\\..", false},
        {"Statements1211/../..", false},
        {"../Statements1211", false},
        {"Class  Statements-1211", false},
        {"Class x Statements-1211", false},
        {"Class 12 Statements-1211 ", false},
        {"E-Mail Statement Dates", false},
        {" ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStatementFolderName(QString::fromLatin1(c.name)), c.deletable) << c.name;
    // The last four digits are month and day: 1211 gives 12/11.
    EXPECT_EQ(StatementFolderDate("Class 12 Statements-1211"), "12/11");
    EXPECT_EQ(StatementFolderDate("Statements0903"), "09/03");
}
