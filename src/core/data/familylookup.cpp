/*
 * Turns family numbers into record positions, lists a family's members, and repairs a family that
 * names a student who cannot be found. BuildFamilyNumbers loads the array that FmRecordNum
 * searches, so it has to run first. ListFamilyMembers stops at the first member it cannot read and
 * returns that number, which is what RepairFamilyMember takes as missingMember. Both go through
 * shared state: listing overwrites StudentRec and SelectedNumber, and the repair overwrites
 * FamilyRec.
 */
#include "core/data/familylookup.h"

#include "core/data/familyfile.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/fileproblem.h"
#include "core/messagebox.h"
#include "core/messages.h"

namespace bv {

namespace {
QString fiveDigits(int n) {
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}
} // namespace

int FmRecordNum(AppContext& ctx, int familyNumber) {
    const auto& files = ctx.state.files;
    // Position 0 means not found, so a position that is found can be tested directly as true.
    if (const int pos = PositionOfNumber(files.FamilyNumbers, files.FamilyCount, familyNumber))
        return pos;
    if (ctx.state.handOver.ModeCode != 64)
        DataEntryProblem(ctx, QStringLiteral("Function FmRecordNum in SRD error"));
    return 0;
}

void BuildFamilyNumbers(ProgramState& state) {
    // The array is a copy of the numbers at this moment; after families are added or renumbered it
    // must be loaded again for FmRecordNum to find them.
    LoadRecordNumbers(state.files.FamilyFile.get(), state.files.FamilyNumbers);
}

FamilyMemberList ListFamilyMembers(AppContext& ctx, const FamilyRecord& family, bool quiet) {
    FamilyMemberList out;
    // Counted in a pass of its own, so memberCount covers all five slots even when the listing
    // below stops early.
    for (int slot = 1; slot <= 5; ++slot) {
        if (family.Members[slot] > 0)
            ++out.memberCount;
    }
    for (int slot = 1; slot <= 5; ++slot) {
        const int member = family.Members[slot];
        if (member <= 0)
            continue;
        ctx.state.handOver.SelectedNumber = member;
        // Both lookups give the position; the quiet one goes without the not-found message.
        const int pos = quiet ? StudentPosition(ctx.state, member) : StRecordNum(ctx, member);
        // A student whose number is known but whose record cannot be read counts as missing too.
        // The lines and classes gathered so far are returned with it.
        if (pos <= 0 || !GetStudent(ctx.state, pos)) {
            out.missingMember = member;
            return out;
        }
        const StudentRecord& st = ctx.state.files.StudentRec;
        QString line = fiveDigits(member) + QLatin1Char(' ') + FirstNameFirst(st.Name.trimmed()) +
                       QStringLiteral(": ");
        // The total adds up the counts stored in the student records, while the class numbers are
        // appended behind it. A member with count 2 and classes 4 and 7, then one with count 1 and
        // class 9, give 3, 4, 7, 9.
        out.classes[0] += st.Classes[0];
        for (int c = 1; c <= 25; ++c) {
            if (st.Classes[c] > 0) {
                line += QString::number(st.Classes[c]) + QLatin1Char(' ');
                out.classes.push_back(st.Classes[c]);
            }
        }
        out.lines << line;
    }
    return out;
}

FamilyRepair RepairFamilyMember(AppContext& ctx, int position, int missingMember,
                                const std::function<void()>& showAgain) {
    auto& dialogs = ctx.dialogs();
    // Every member is unknown while the student file is missing: nothing to
    // repair, and its opening said why.
    if (!StudentFileRefusal(ctx.state).isEmpty())
        return FamilyRepair::Declined;
    if (!GetFamily(ctx.state, position)) {
        ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(position),
                          FamilyFilePath(ctx.state));
        return FamilyRepair::Failed;
    }
    // A copy for the messages, so their number and name do not depend on the shared FamilyRec
    // while the boxes are open.
    const FamilyRecord rec = ctx.state.files.FamilyRec;
    DataEntryProblem(ctx, QStringLiteral("There is a serious problem finding a non-existing") +
                              CrLf + QStringLiteral("student record for Family ") +
                              QString::number(rec.Number) + QStringLiteral(" - Student ") +
                              QString::number(missingMember));
    const QString name = rec.Name.trimmed();
    const Answer a = dialogs.message(MessageSpec{
        QStringLiteral("Serious Family Problem"),
        QStringLiteral("Do you want Brelvano to try to fix family ") + name + QLatin1Char('?') +
            CrLf +
            QStringLiteral("If not, you will not be able to access this FRD nor the Family List."),
        Icon::None, Buttons::YesNo, 1, false});
    // Any answer other than Yes counts as a refusal, and the record is not written.
    if (a != Answer::Yes) {
        // Showing another family instead could meet the same problem and ask
        // again without end: this family stays unshown and the user is told.
        dialogs.message(MessageSpec{QStringLiteral("Serious Family Problem"),
                                    QStringLiteral("Family ") + name +
                                        QStringLiteral(" will not be shown until it is fixed."),
                                    Icon::Exclamation, Buttons::OK, 1, false});
        return FamilyRepair::Declined;
    }
    // The one Yes fixes the family: every member no student has is taken out,
    // not one a question (a damaged record names five).
    FamilyRecord& fixed = ctx.state.files.FamilyRec;
    for (int slot = 1; slot <= 5; ++slot) {
        const int member = fixed.Members[slot];
        // missingMember is cleared without a lookup, because its number may still have a position
        // when only its record was unreadable. The other slots are cleared when no position is
        // found. Slots are not moved up: 12, 15, 20 with 15 missing becomes 12, 0, 20.
        if (member == missingMember || (member > 0 && StudentPosition(ctx.state, member) == 0))
            fixed.Members[slot] = 0;
    }
    // Slots 0 and 6 lie outside the 1 to 5 that the listing reads, and are cleared whatever they
    // held.
    fixed.Members[0] = 0;
    fixed.Members[6] = 0;
    // PutFamily has already told the user about a failed write, so nothing more is said here and
    // the family is not shown again.
    if (!PutFamily(ctx, position))
        return FamilyRepair::Failed;
    // The default argument is an empty function, and calling that would throw. The redraw comes
    // before the last box, so the repaired family is already shown when the user reads it.
    if (showAgain)
        showAgain();
    dialogs.message(MessageSpec{
        QStringLiteral("Serious Family Problem"),
        QStringLiteral("The family has been fixed.") + CrLf + CrLf +
            QStringLiteral("However, we strongly recommend that you go to the Main Window,") +
            CrLf + QStringLiteral("exit Brelvano, then run the program again from the start!") +
            CrLf + CrLf +
            QStringLiteral("You should then check this family's record and make certain") + CrLf +
            QStringLiteral("that it contains the correct number of family members."),
        Icon::Exclamation, Buttons::OK, 1, false});
    return FamilyRepair::Fixed;
}

} // namespace bv
