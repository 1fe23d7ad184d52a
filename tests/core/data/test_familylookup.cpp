/*
 * Runs the family file, number lookup, member list and family repair against real STUDENTS.DAT and
 * FAMILY.DAT files in a school fixture. Records built by the two helpers are written to disk
 * first, then opened through the same calls the program uses, and the results are read back from
 * the returned values, the program state, the message boxes and the bytes on disk. Expected
 * message boxes are queued on the fake dialogs before the call that shows them. Students are
 * opened before families, because opening the family file can depend on which students belong to
 * families.
 */
#include "core/data/familyfile.h"
#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/messagebox.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace bv;
using bv::test::FakeServices;
using bv::test::SchoolFixture;

namespace {

// Classes start at slot 1 and slot 0 holds their count, so {4, 7} becomes Classes[0] = 2,
// Classes[1] = 4, Classes[2] = 7.
StudentRecord student(int number, const QString& name, std::initializer_list<int> classes) {
    StudentRecord r;
    r.Number = int16_t(number);
    r.Name = name;
    int slot = 1;
    for (int c : classes)
        r.Classes[slot++] = int16_t(c);
    r.Classes[0] = int16_t(classes.size());
    return r;
}

// Members also start at slot 1, but no count is kept: slot 0 stays as the record made it. Members
// has seven entries, so give at most six numbers.
FamilyRecord family(int number, const QString& name, std::initializer_list<int> members) {
    FamilyRecord r;
    r.Number = int16_t(number);
    r.Name = name;
    int slot = 1;
    for (int m : members)
        r.Members[slot++] = int16_t(m);
    return r;
}

// A school folder with the given students and families on disk, both files open and the number
// tables filled, ready for lookups.
struct School {
    SchoolFixture fixture;
    ProgramState state;
    FakeServices fake;
    // The context is built from state and fake, so both have to be declared above it: members are
    // initialized in the order of their declaration.
    AppContext ctx{state, fake.services()};

    // Records go to disk before the files are opened, so that the opening sees them. The checks
    // here are EXPECT, since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    School(const QList<StudentRecord>& students, const QList<FamilyRecord>& families) {
        fixture.applyTo(state);
        fixture.appendRecords(fixture.inYearStudio("STUDENTS.DAT"), students);
        fixture.appendRecords(fixture.inYearStudio("FAMILY.DAT"), families);
        EXPECT_EQ(OpenStudentFile(ctx), Flow::Continue);
        LoadStudentNumbers(state);
        EXPECT_EQ(OpenFamilyFile(ctx), Flow::Continue);
        // The 0 at the front makes the index equal the record position, which counts from 1:
        // families 3, 8, 8 give {0, 3, 8, 8}, so position 2 is family 8.
        state.files.FamilyNumbers = {0};
        for (const FamilyRecord& f : families)
            state.files.FamilyNumbers.push_back(f.Number);
    }
    // The raw bytes, for tests that must show that nothing at all in the file changed.
    QByteArray familyBytes() const { return fixture.readFile(fixture.inYearStudio("FAMILY.DAT")); }
};

} // namespace

TEST(FamilyFile, OpenMakesAMissingFileAndCounts) {
    SchoolFixture f;
    ProgramState state;
    f.applyTo(state);
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    // No student here belongs to a family, so a missing file is simply made, with no records in
    // it.
    ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    EXPECT_TRUE(QFileInfo::exists(f.inYearStudio("FAMILY.DAT")));
    EXPECT_EQ(state.files.FamilyCount, 0);
}

TEST(FamilyFile, APartialRecordHoldsTheFileAsItIsAndNoFamilyIsRead) {
    SchoolFixture f;
    ProgramState state;
    f.applyTo(state);
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    // Two whole records and 60 stray bytes. The message gives the rest after the last whole
    // record, not the size of the file.
    const QByteArray whole = family(3, "Ames, Al", {7}).encode() +
                             family(8, "Bell, Bo", {}).encode() + QByteArray(60, 'x');
    f.writeFile(f.inYearStudio("FAMILY.DAT"), whole);
    fake.dialogs.expectMessage("Data File Problem", Answer::OK,
                               "is damaged: it ends with 60 bytes that are not a whole family "
                               "record");
    ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    // Held as a missing one is: kept as it is, nothing read from it or written to it.
    EXPECT_EQ(state.files.FamilyCount, 0);
    EXPECT_EQ(f.readFile(f.inYearStudio("FAMILY.DAT")), whole);
    EXPECT_FALSE(QFileInfo::exists(f.inYearStudio("FAMILY.DAT.damaged")));
    // Record 2 is whole on disk (family 8), yet it is not handed out: one partial record at the
    // end holds back the entire file.
    EXPECT_FALSE(GetFamily(state, 2));
    // Record 1 on disk is family 3, so writing this 8 over it would show up in the comparison of
    // bytes below.
    state.files.FamilyRec.Number = 8;
    fake.dialogs.expectMessage("Data File Problem", Answer::OK,
                               "Brelvano could not write record 1 of the file");
    EXPECT_FALSE(PutFamily(ctx, 1));
    fake.dialogs.verifyAllUsed();
    EXPECT_EQ(f.readFile(f.inYearStudio("FAMILY.DAT")), whole);
}

TEST(FamilyFile, FmRecordNumFindsTheFirstPosition) {
    // Family 8 is there twice, at positions 2 and 3; the lookup has to give the lower one.
    School s({}, {family(3, "Ames, Al", {}), family(8, "Bell, Bo", {}), family(8, "Dup, Du", {})});
    EXPECT_EQ(FmRecordNum(s.ctx, 8), 2);
    EXPECT_EQ(FmRecordNum(s.ctx, 3), 1);
}

TEST(FamilyFile, FmRecordNumNotFoundSaysSoUnlessSilent) {
    School s({}, {family(3, "Ames, Al", {})});
    // Set to a known value, because the last check needs to see that neither lookup changed it.
    s.state.handOver.LookupFailed = 0;
    s.fake.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK,
                                 CrLf + CrLf + "Function FmRecordNum in SRD error" + CrLf);
    EXPECT_EQ(FmRecordNum(s.ctx, 4), 0);
    // With this mode the same failed lookup still returns 0 but shows no box, so the count of
    // boxes stays at 1.
    s.state.handOver.ModeCode = 64;
    EXPECT_EQ(FmRecordNum(s.ctx, 4), 0);
    EXPECT_EQ(s.fake.dialogs.shown().size(), 1u);
    // A family that is not found leaves this flag alone, unlike a missing student in a member
    // list, which sets it to 1.
    EXPECT_EQ(s.state.handOver.LookupFailed, 0);
}

TEST(FamilyMembers, LinesAndClassesOfEachMember) {
    School s({student(37, "Doe, John", {}), student(12, "Smith, Jane", {4, 7})},
             {family(5, "Smith, Jane", {12, 37})});
    const FamilyMemberList list =
        ListFamilyMembers(s.ctx, s.ctx.state.files.FamilyFile->get(1).value());
    // Each line is the number padded to five digits, the name turned from "Doe, John" to "John
    // Doe", and the classes, each followed by a blank. A member without classes still gets a line.
    EXPECT_EQ(list.lines, (QStringList{"00012 Jane Smith: 4 7 ", "00037 John Doe: "}));
    // The count comes first here too: 2, then classes 4 and 7. Member 37 adds nothing.
    EXPECT_EQ(list.classes, (std::vector<int>{2, 4, 7}));
    EXPECT_EQ(list.memberCount, 2);
    EXPECT_EQ(list.missingMember, 0);
}

TEST(FamilyMembers, FiveMembersOfTwentyFiveClassesFit) {
    QList<StudentRecord> students;
    // Slot 0 is the total over the family, 5 members times 25 classes = 125.
    std::vector<int> expected{125};
    for (int m = 1; m <= 5; ++m) {
        StudentRecord r = student(m, QStringLiteral("Kid, No%1").arg(m), {});
        for (int c = 1; c <= 25; ++c) {
            r.Classes[c] = int16_t(m * 100 + c);
            // Numbers tell member and class apart: class 4 of member 3 is 304, so a lost or
            // swapped entry shows in the comparison.
            expected.push_back(m * 100 + c);
        }
        // The helper was given no classes and left the count at 0, so it is set by hand after the
        // slots are filled.
        r.Classes[0] = 25;
        students << r;
    }
    School s(students, {family(1, "Kid, Mom", {1, 2, 3, 4, 5})});
    const FamilyMemberList list = ListFamilyMembers(s.ctx, *s.state.files.FamilyFile->get(1));
    EXPECT_EQ(list.classes, expected);
    EXPECT_EQ(list.lines.size(), 5);
}

TEST(FamilyMembers, MissingMemberStopsTheListAfterTheNotFoundMessage) {
    // Neither 99 nor 13 has a student. Reporting 99, with only the line of member 12 in the list,
    // shows that the walk ends at the first gap.
    School s({student(12, "Smith, Jane", {4})}, {family(5, "Smith, Jane", {12, 99, 13})});
    s.fake.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 99.");
    const FamilyMemberList list = ListFamilyMembers(s.ctx, *s.state.files.FamilyFile->get(1));
    EXPECT_EQ(list.missingMember, 99);
    EXPECT_EQ(list.lines.size(), 1);
    EXPECT_EQ(s.state.handOver.LookupFailed, 1);
}

TEST(FamilyMembers, RepairTakesTheMissingMemberOutAndShowsAgain) {
    School s({student(12, "Smith, Jane", {4})},
             {family(2, "Other, Ed", {}), family(5, "  Smith, Jane  ", {12, 99})});
    s.fake.dialogs
        .expectMessage("Brelvano Data Entry Problem", Answer::OK,
                       "There is a serious problem finding a non-existing" + CrLf +
                           "student record for Family 5 - Student 99")
        .expectMessage("Serious Family Problem", Answer::Yes,
                       "Do you want Brelvano to try to fix family Smith, Jane?" + CrLf +
                           "If not, you will not be able to access this FRD nor the Family List.")
        .expectMessage("Serious Family Problem", Answer::OK, "The family has been fixed.");
    int shownAgain = 0;
    std::size_t boxesWhenShown = 0;
    // The 2 is the position in the file, not the family number: record 2 is family 5, the number
    // the first message names.
    const FamilyRepair r = RepairFamilyMember(s.ctx, 2, 99, [&] {
        ++shownAgain;
        boxesWhenShown = s.fake.dialogs.shown().size();
    });
    EXPECT_EQ(r, FamilyRepair::Fixed);
    EXPECT_EQ(shownAgain, 1);
    EXPECT_EQ(boxesWhenShown, 2u); // shown again before the closing message
    // Boxes count from 0 here: the not-found message, the question, then the closing message.
    EXPECT_EQ(s.fake.dialogs.shown()[1].buttons, Buttons::YesNo);
    EXPECT_EQ(s.fake.dialogs.shown()[2].icon, Icon::Exclamation);

    const auto families = s.fixture.readRecords<FamilyRecord>(s.fixture.inYearStudio("FAMILY.DAT"));
    ASSERT_EQ(families.size(), 2);
    // Only slot 2, which held 99, becomes 0; member 12 stays in slot 1.
    EXPECT_EQ(families[1].Members, (std::array<int16_t, 7>{0, 12, 0, 0, 0, 0, 0}));
    // The question shows the name trimmed, but the record keeps its leading blanks and is filled
    // up with blanks to 30 characters.
    EXPECT_EQ(families[1].Name, family(5, "  Smith, Jane  ", {}).Name.leftJustified(30, ' '));
    // The neighbouring record must come through the rewrite byte for byte.
    EXPECT_EQ(families[0].encode(), family(2, "Other, Ed", {}).encode());
}

// The one Yes fixes the family: every member no student has goes, not one a
// question, and the members that are there stay in their slots.
TEST(FamilyMembers, RepairTakesEveryMissingMemberOutAtOnce) {
    School s({student(12, "Smith, Jane", {4}), student(13, "Smith, Tom", {2})},
             {family(5, "Smith, Jane", {99, 12, 98, 13, 97})});
    s.fake.dialogs.expectMessage("Brelvano Data Entry Problem", Answer::OK, "Student 99")
        .expectMessage("Serious Family Problem", Answer::Yes)
        .expectMessage("Serious Family Problem", Answer::OK, "The family has been fixed.");
    int shownAgain = 0;
    // Only 99 is handed over; 98 and 97 have to be found by the repair itself.
    EXPECT_EQ(RepairFamilyMember(s.ctx, 1, 99, [&] { ++shownAgain; }), FamilyRepair::Fixed);
    s.fake.dialogs.verifyAllUsed();
    EXPECT_EQ(shownAgain, 1);
    const auto families = s.fixture.readRecords<FamilyRecord>(s.fixture.inYearStudio("FAMILY.DAT"));
    ASSERT_EQ(families.size(), 1);
    // Slots 1, 3 and 5 are cleared, and 12 and 13 are not moved up into the gaps.
    EXPECT_EQ(families[0].Members, (std::array<int16_t, 7>{0, 0, 12, 0, 13, 0, 0}));
}

TEST(FamilyMembers, DeclinedRepairLeavesTheFileAndShowsNothing) {
    School s({student(12, "Smith, Jane", {4})}, {family(5, "Smith, Jane", {99})});
    // Taken before the question, so that answering No can be checked against the whole file.
    const QByteArray before = s.familyBytes();
    s.fake.dialogs.expectMessage("Brelvano Data Entry Problem")
        .expectMessage("Serious Family Problem", Answer::No)
        .expectMessage("Serious Family Problem", Answer::OK, "will not be shown");
    bool shown = false;
    EXPECT_EQ(RepairFamilyMember(s.ctx, 1, 99, [&] { shown = true; }), FamilyRepair::Declined);
    EXPECT_FALSE(shown);
    EXPECT_EQ(s.familyBytes(), before);
}

// FAMILY.DAT gone while students still belong to families: said once, not
// made again, and no family is written into a new one.
TEST(FamilyFile, AMissingFileStudentsReferToIsSaidAndNeverMade) {
    SchoolFixture f;
    ProgramState state;
    f.applyTo(state);
    FakeServices fake;
    AppContext ctx{state, fake.services()};
    StudentRecord member = student(7, "Smith, Jo", {});
    // Only this student is given a family, so the message counts 1 student and names number 7.
    member.FamilyNumber = 3;
    f.appendRecords(f.inYearStudio("STUDENTS.DAT"),
                    QList<StudentRecord>{student(4, "Able, Ann", {}), member});
    // The message about the family file counts and names students, so their records must be in
    // place before that file is opened.
    ASSERT_EQ(OpenStudentFile(ctx), Flow::Continue);
    fake.dialogs.expectMessage(
        "Data File Problem", platform::Answer::OK,
        "The family file\r\n\r\n" + f.inYearStudio("FAMILY.DAT") +
            "\r\n\r\nis missing or empty, but 1 student belongs to families (student 7, Smith, "
            "Jo, to family 3).\r\n\r\nBrelvano has not made a new, empty file in its place");
    ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    // The second opening meets the same missing file, but only one box is expected for both.
    ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    fake.dialogs.verifyAllUsed();
    EXPECT_EQ(state.files.FamilyCount, 0);
    // add returns the position of the new record, counted from 1, so 0 means that nothing was
    // written; the reason is then in errorString.
    EXPECT_EQ(state.files.FamilyFile->add(family(9, "New, Family", {})), 0);
    EXPECT_TRUE(state.files.FamilyFile->errorString().contains("FAMILY.DAT is missing"));
    EXPECT_FALSE(QFileInfo::exists(f.inYearStudio("FAMILY.DAT")));

    // Put back, it is used again.
    f.appendRecords(f.inYearStudio("FAMILY.DAT"), QList<FamilyRecord>{family(3, "Smith", {7})});
    // Opening again is what lifts the hold: one record is counted, and the next add lands at
    // position 2.
    ASSERT_EQ(OpenFamilyFile(ctx), Flow::Continue);
    EXPECT_EQ(state.files.FamilyCount, 1);
    EXPECT_EQ(state.files.FamilyFile->add(family(9, "New, Family", {})), 2);
}
