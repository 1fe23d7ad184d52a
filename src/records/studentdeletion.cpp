/*
 * Decides whether a student or family may be deleted, and makes the file changes behind a deletion
 * or a reinstatement. The two refusal functions ask FindDeletionBlock for the first obstacle and
 * show its box. RemoveAccountRecord makes no such check itself, so a caller has to ask first. It
 * closes the shared student or family file held in the program state, rebuilds it and leaves it
 * closed, while the count and reinstate functions work through that same file and need it open.
 * The names-file copy and the e-mail removal are separate steps outside its posting, so a failed
 * posting does not undo them.
 */
#include "records/studentdeletion.h"

#include "core/data/familyfile.h"
#include "core/data/ledgerfile.h"
#include "core/data/lookups.h"
#include "core/data/nonstudfile.h"
#include "core/data/postingjournal.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/emailaddresses.h"
#include "records/studentfields.h"

#include <QDir>
#include <QFile>

namespace bv {

namespace {

// Reinstating rewrites the four bytes of the code field and leaves every
// other byte as the file holds it.
constexpr int CodesOffset = StudentRecord::CodesOffset;
// The replacement text must be exactly this wide: a shorter or longer one would shift every field
// stored after the codes.
constexpr int CodesWidth = 4;


} // namespace

// Students and families are numbered separately, so the kind has to match as well as the number: a
// card of kind "F" for 12 does not block student 12. The first match ends the search, and a file
// that yields no records counts as no card.
bool HasCardOnFile(const ProgramState& state, bool family, int number) {
    const QString path = resolveCase(state.folders.YearStudioFolder, QStringLiteral("2811.DAT"));
    const QString kind = family ? QStringLiteral("F") : QStringLiteral("S");
    KeepOwnerOnly(path);
    for (const QByteArray& b : RecordFile::readAll(path, CreditCardOnFile::Length)) {
        const CreditCardOnFile card = CreditCardOnFile::decode(b);
        if (card.Kind == kind && card.AccountNumber == number)
            return true;
    }
    return false;
}

// Only the first obstacle is returned, so an account with several is stopped once for each. One
// that is on the ACCPL and also has a card gets Accpl first, and CardData on the next try after
// the list entry is gone. The flags come first because they need no file access; the card and EFT
// checks each read a whole file.
DeletionBlock FindDeletionBlock(const ProgramState& state, bool family, int number,
                                const QString& flags) {
    if (OnAutomaticCardList(flags))
        return DeletionBlock::Accpl;
    if (HasCardOnFile(state, family, number))
        return DeletionBlock::CardData;
    if (AccountHasEftAccount(state, family, number))
        return DeletionBlock::Eft;
    return DeletionBlock::None;
}

// Shows at most one box and returns true if the deletion must not go on. The kind changes only the
// wording of the card and EFT boxes, not which obstacles are looked for: a temporary deletion is
// stopped by the same three.
bool RefuseBlockedDeletion(AppContext& ctx, const StudentRecord& student, DeletionKind kind) {
    const bool temporary = kind == DeletionKind::Temporary;
    // The stored name is padded with blanks, so the trailing ones go before the name is turned
    // round and the ends are trimmed afterwards; otherwise gaps would show in the middle of the
    // sentence.
    const QString name = FirstNameFirst(legacy::rtrim(student.Name)).trimmed();
    switch (FindDeletionBlock(ctx.state, student)) {
    case DeletionBlock::None:
        return false;
    case DeletionBlock::Accpl:
        ctx.dialogs().beep();
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Delete Student - Problem"),
            QStringLiteral("Sorry, ") + name + QStringLiteral(" is on the ACCPL.") + CrLf + CrLf +
                QStringLiteral("You must remove the student from that list, and then") + CrLf +
                QStringLiteral("remove all credit card information before deleting.") + CrLf +
                CrLf + QStringLiteral("To accomplish that quickly, simply click the ACCPL Panel") +
                CrLf + QStringLiteral("in the Status Bar.") + CrLf + CrLf +
                QStringLiteral("This is an important security operation."),
            Icon::Critical, Buttons::OK});
        return true;
    case DeletionBlock::CardData:
        ctx.dialogs().beep();
        ctx.dialogs().message(MessageSpec{
            temporary ? QStringLiteral("Temporarily Delete A Student - Problem")
                      : QStringLiteral("Delete Student - Problem"),
            QStringLiteral("There is Credit Card data associated with this student's record.") +
                CrLf + CrLf +
                (temporary ? QStringLiteral("You must remove the credit card data before "
                                            "temporarily deleting this student.  This is an "
                                            "important security operation!")
                           : QStringLiteral("You must remove the credit card data before "
                                            "deleting.  This is an important security "
                                            "operation!")),
            Icon::Critical, Buttons::OK});
        return true;
    // Unlike the other two obstacles, this box comes up without a beep.
    case DeletionBlock::Eft:
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("IMPORTANT SECURITY WARNING  -  EFT Student"),
            QStringLiteral("Brelvano finds ") + name + QStringLiteral(" on your EFT List.") + CrLf +
                CrLf +
                (temporary
                     ? QStringLiteral("You must remove all of this student's EFT Data before "
                                      "temporarily deteting.  It is not an appropriate policy to "
                                      "have this data on your computer for students who are "
                                      "temporarily deleted.")
                     : QStringLiteral("You must remove all of this student's EFT Data before "
                                      "deteting.  It is not an appropriate policy to have this "
                                      "data on your computer for anyone who is no longer one of "
                                      "your clients.")) +
                CrLf + CrLf +
                QStringLiteral("If this student should return some day, you can always re-enter "
                               "the appropriate EFT Data as needed."),
            Icon::Critical, Buttons::OK});
        return true;
    }
    // Reached only if a new DeletionBlock value gets no case above; the deletion would then go
    // ahead, so a new obstacle needs its own case here and in RefuseBlockedFamilyDeletion.
    return false;
}

// Uses the same search as for students, but passes the number and flags of the family record
// itself. Obstacles of the family's member students are not looked at here.
bool RefuseBlockedFamilyDeletion(AppContext& ctx, const FamilyRecord& family) {
    const QString name = FirstNameFirst(legacy::rtrim(family.Name)).trimmed();
    switch (FindDeletionBlock(ctx.state, true, family.Number, family.Flags)) {
    case DeletionBlock::None:
        return false;
    case DeletionBlock::Accpl:
        ctx.dialogs().beep();
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Delete Family - Problem"),
            QStringLiteral("Sorry, the ACCPL contains the name ") + name + QStringLiteral(".") +
                CrLf + CrLf + QStringLiteral("You must remove the family from that list, and then") +
                CrLf + QStringLiteral("remove all credit card information before deleting.") +
                CrLf + CrLf +
                QStringLiteral("To accomplish that quickly, simply click the ACCPL Panel") + CrLf +
                QStringLiteral("in the Status Bar.") + CrLf + CrLf +
                QStringLiteral("This is an important security operation."),
            Icon::Critical, Buttons::OK});
        return true;
    case DeletionBlock::CardData:
        ctx.dialogs().beep();
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Delete A Family - Problem"),
            QStringLiteral("There is Credit Card data associated with this family's record.") +
                CrLf + CrLf +
                QStringLiteral("You must remove the credit card data before deleting.  This is an "
                               "important security operation!"),
            Icon::None, Buttons::OK});
        return true;
    case DeletionBlock::Eft:
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("IMPORTANT WARNING  -  EFT Family Account"),
            QStringLiteral("Brelvano finds ") + name + QStringLiteral(" on your EFT List.") + CrLf +
                CrLf +
                QStringLiteral("You must remove this data from your computer before deleting "
                               "this family!"),
            Icon::Critical, Buttons::OK});
        return true;
    }
    return false;
}

// The family and student logs are separate files, so the number in a log line needs no kind beside
// it.
QString DeletedRecordsLogPath(const ProgramState& state, bool family) {
    return resolveCase(state.folders.YearStudioFolder,
                       family ? QStringLiteral("XFAMILY.DAT") : QStringLiteral("XSTUDENT.DAT"));
}

// The whole line is one quoted field, so the commas inside it do not split it. A stored name of
// Lee "Bo" with number 12 gives "Lee 'Bo', No. 12, mm-dd-yyyy" with the date filled in.
QByteArray DeletedRecordsLogLine(const QString& storedName, int number, const QDate& date) {
    QString text = legacy::rtrim(storedName) + QStringLiteral(", No. ") + QString::number(number) +
                   QStringLiteral(", ") + legacy::formatDate(date, QStringLiteral("mm-dd-yyyy"));
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    LegacyTextWriter line;
    line.writeFields({text});
    return line.data();
}

// A file that is not open and a file that cannot be read both give 0 without a box, so 0 does not
// prove that nobody is temporarily deleted.
int CountTemporarilyDeletedStudents(ProgramState& state) {
    if (!state.files.StudentFile)
        return 0;
    const auto all = state.files.StudentFile->readAllRecords();
    if (!all)
        return 0;
    int count = 0;
    // Only the code field is cut out and converted, which spares decoding each full record. The
    // test is case-sensitive and finds the "t" in any of the four positions.
    for (const QByteArray& b : *all)
        if (legacy::fromCp1252(b.mid(CodesOffset, CodesWidth)).contains(QLatin1Char('t')))
            ++count;
    return count;
}

// Reads all records first and then writes back just the ones that change. With no open file there
// is nothing to do and the result is 0, whereas a failed read or write is logged and gives -1, so
// callers must test for a negative number before using the count.
int ReinstateTemporarilyDeletedStudents(AppContext& ctx) {
    ProgramState& st = ctx.state;
    if (!st.files.StudentFile)
        return 0;
    const auto all = st.files.StudentFile->readAllRecords();
    if (!all) {
        LogStudentFileProblem(ctx, QStringLiteral("read"), st.files.StudentFile->errorString());
        return -1;
    }
    // "%" followed by three blanks. The code page uses one byte per character, so four characters
    // make exactly the four bytes being replaced and the record keeps its length.
    const QByteArray reinstated = legacy::toCp1252(legacy::padTo(QStringLiteral("%"), CodesWidth));
    int changed = 0;
    for (int i = 0; i < all->size(); ++i) {
        QByteArray record = all->at(i);
        if (!legacy::fromCp1252(record.mid(CodesOffset, CodesWidth)).contains(QLatin1Char('t')))
            continue;
        record.replace(CodesOffset, CodesWidth, reinstated);
        // Record numbers in the file start at 1 while the list starts at 0, so the entry at index
        // 0 is written as record 1.
        if (!st.files.StudentFile->write(i + 1, record)) {
            LogStudentFileProblem(ctx, QStringLiteral("write"),
                                  st.files.StudentFile->errorString());
            // Stops at the first failed write. Records written earlier in the loop stay
            // reinstated, and their number is not returned.
            return -1;
        }
        ++changed;
    }
    return changed;
}

// Takes the first record for the number as it is, even if its addresses are blank or have no "@".
// AccountEMailAddress differs: it passes over such records and goes on searching.
StudentEMailPair FirstEMailAddresses(const ProgramState& state, int number) {
    for (const QByteArray& b :
         RecordFile::readAll(EMailAddressesPath(state, false), EMailAddressRecord::Length)) {
        const EMailAddressRecord r = EMailAddressRecord::decode(b);
        if (r.Number == number)
            return {r.Address1.trimmed(), r.Address2.trimmed()};
    }
    return {};
}

// Works on the student currently in StudentRec, not on a number passed in, so that record must be
// loaded before the call and must still be the one to be deleted.
bool CopyStudentToNamesFile(AppContext& ctx) {
    const StudentRecord& s = ctx.state.files.StudentRec;
    const StudentEMailPair mail = FirstEMailAddresses(ctx.state, s.Number);
    return AppendDeletedStudent(ctx, s, mail.first, mail.second) > 0;
}

// Position is the 1-based place in the file and decides which record goes; number and storedName
// serve only the log line, the ledger path and the posting's title. They are not compared with the
// record found there, so the caller must pass values that belong together.
bool RemoveAccountRecord(AppContext& ctx, bool family, int position, int number,
                         const QString& storedName) {
    ProgramState& st = ctx.state;
    const QString folder = st.folders.YearStudioFolder;
    const QString path = family ? FamilyFilePath(st) : StudentFilePath(st);
    const QString file = family ? QStringLiteral("FAMILY") : QStringLiteral("STUDENTS");
    // The shared handle is closed before the file is read and replaced on disk. This comes ahead
    // of every check below, so the file is closed even when the function returns early.
    if (family && st.files.FamilyFile)
        st.files.FamilyFile->close();
    if (!family && st.files.StudentFile)
        st.files.StudentFile->close();
    QFile in(path);
    QString why;
    if (!OpenDataFile(in, QIODevice::ReadOnly, &why)) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, why);
        return false;
    }
    // The old content is held whole in memory because it is needed twice: unchanged for the CopyOf
    // file and with one record cut out for the new file.
    const QByteArray before = in.readAll();
    in.close();
    const int len = family ? FamilyRecord::Length : StudentRecord::Length;
    // Integer division counts only complete records. Leftover bytes at the end of the file are not
    // counted and do not reach the rebuilt file, though the CopyOf file still has them.
    const int count = static_cast<int>(before.size() / len);
    if (position < 1 || position > count) {
        ReportFileProblem(ctx, QStringLiteral("remove record ") + QString::number(position) +
                                   QStringLiteral(" of"),
                          path, QStringLiteral("the file has no such record"));
        return false;
    }
    // Joins what lies before the record and what lies after it. For position 3 of 5, the first
    // part is records 1 and 2 and the second starts after three record lengths and takes two
    // records. Later records move up by one, so positions remembered from before the deletion no
    // longer fit. The cast to qsizetype comes before the multiplication, so the offset is not
    // worked out in int.
    const QByteArray after =
        before.left(static_cast<qsizetype>(position - 1) * len) +
        before.mid(static_cast<qsizetype>(position) * len,
                   static_cast<qsizetype>(count - position) * len);

    const QString name = legacy::rtrim(storedName);
    Posting posting(ctx, QStringLiteral("the deletion of ") + FirstNameFirst(name).trimmed() +
                             (family ? QStringLiteral(" (family ") : QStringLiteral(" (student ")) +
                             QString::number(number) + QLatin1Char(')'));
    const QString copy = resolveCase(folder, QStringLiteral("CopyOf") + file + QStringLiteral(".DAT"));
    const QString copyTemp =
        QDir(folder).filePath(QStringLiteral("CopyOf") + file + QStringLiteral(".TMP"));
    const QString temp = resolveCase(folder, file + QStringLiteral(".TMP"));
    const QString log = DeletedRecordsLogPath(st, family);
    const QString ledger = AccountLedgerFilePath(st, family, number);
    // Every file the deletion changes kept before its first write: one
    // journal write, as for any other posting.
    posting.keepForReplace(copy, copyTemp);
    posting.keepForReplace(path, temp);
    posting.keepFile(log);
    posting.keepForRemoval(ledger);
    // The order matters: the copy of the old file is written before the file itself is replaced,
    // and the ledger is deleted last. Each step runs only if the one before it succeeded, and
    // commit is reached only when all four have.
    return posting.replace(copy, before, copyTemp) && posting.replace(path, after, temp) &&
           posting.append(log, 1, DeletedRecordsLogLine(name, number, ctx.clock().today())) > 0 &&
           posting.remove(ledger) && posting.commit();
}

// A missing address file means there is nothing to remove and counts as success, so an account
// without e-mail does not hold up its deletion.
bool RemoveEMailAddresses(AppContext& ctx, bool family, int number) {
    const QString path = EMailAddressesPath(ctx.state, family);
    if (!QFile::exists(path))
        return true;
    QString error;
    const bool ok = RecordFile::removeRecords(
        path, EMailAddressRecord::Length,
        [number](int, const QByteArray& b) { return EMailAddressRecord::decode(b).Number != number; },
        &error);
    if (!ok)
        ReportFileProblem(ctx, QStringLiteral("rewrite"), path, error);
    return ok;
}

} // namespace bv
