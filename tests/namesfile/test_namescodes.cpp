/*
 * Follows the names codes from a new file to the printed list. The first test creates the file,
 * changes one line in memory and compares the bytes written back. The others take the rules for an
 * answer and the two-column print layout by themselves.
 */
#include "namesfile/namescodes.h"
#include "namesenv.h"

#include <gtest/gtest.h>

using namespace bv;
using bv::test::NamesEnv;

namespace {
QByteArray quoted(const QString& value) {
    return "\"" + value.toLatin1() + "\"\r\n";
}
} // namespace

TEST(NamesCodes, OneDefinitionInANewFile) {
    NamesEnv e;
    ASSERT_TRUE(EnsureNamesCodesFile(e.nc));
    QStringList lines = ReadNamesCodes(e.names);
    ASSERT_EQ(lines.size(), 54);
    EXPECT_EQ(lines[0], "% ALL RECORDS         ");
    EXPECT_EQ(lines[53], "Z                     ");

    ASSERT_EQ(DefineCodeLine(lines[3], 3, QString("Parents of dancers and more")),
              DefineResult::Defined);
    ASSERT_TRUE(WriteNamesCodes(e.nc, lines));

    QByteArray expected = quoted("% ALL RECORDS         ");
    for (int i = 1; i <= 53; ++i)
        expected += quoted(i == 3 ? "( Parents of dancers a" : QString(QChar(37 + i)) + QString(21, ' '));
    // A quoted empty line closes the file; it is not among the 54 lines read.
    expected += quoted("");
    EXPECT_EQ(e.school.readFile(e.school.inData("NonStud/CODES.DAT")), expected);
}

TEST(NamesCodes, CancelKeepsAQuoteIsRefusedEmptyClears) {
    struct Case {
        std::optional<QString> answer;
        DefineResult result;
        QString line;
    };
    // A missing answer and a refused one leave the line as it was. An empty answer counts as a
    // definition and blanks the text behind the code.
    const QList<Case> cases{
        {std::nullopt, DefineResult::Kept, QString("& Teachers").leftJustified(22)},
        {QString("Say \"hi\""), DefineResult::Refused, QString("& Teachers").leftJustified(22)},
        {QString(""), DefineResult::Defined, QString("&").leftJustified(22)},
        {QString("Vendors"), DefineResult::Defined, QString("& Vendors").leftJustified(22)},
    };
    for (const Case& c : cases) {
        QString line = QString("& Teachers").leftJustified(22);
        EXPECT_EQ(DefineCodeLine(line, 1, c.answer), c.result);
        EXPECT_EQ(line, c.line);
    }
}

TEST(NamesCodes, PrintLinesPairCodesSideBySide) {
    NamesEnv e;
    ASSERT_TRUE(EnsureNamesCodesFile(e.nc));
    const QStringList printed = CodeListPrintLines(ReadNamesCodes(e.names));
    ASSERT_EQ(printed.size(), 27);
    EXPECT_EQ(printed[0], "&" + QString(21, ' ') + QString(10, ' ') + "A" + QString(21, ' '));
    EXPECT_EQ(printed[26], "@" + QString(21, ' ') + QString(10, ' '));
}
