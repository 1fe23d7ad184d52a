/*
 * Brings data files of the older record layouts to those of Version 8, as part of start-up.
 * ConvertVersion8Files tests which files are due and calls one step for each; the steps talk to
 * the user, call the file conversions and turn the outcome into a Flow that lets the program go on
 * or ends it. The file conversions read a whole file, convert its records in memory and then
 * replace the target in one go. "Converted Years.txt" is the shared memory between runs: a line
 * there stops a folder or file that was emptied later from being filled again with its old data.
 */
#include "core/conversions.h"

#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/messagebox.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace bv {

namespace {

// The fields a student and a names-file contact share under the same names.
template <typename New, typename Old>
void copyPersonFields(New& r, const Old& old) {
    r.Number = old.Number;
    r.Name = old.Name;
    r.Address = old.Address;
    r.City = old.City;
    r.State = old.State;
    r.PostalCode = old.PostalCode;
    r.Guardian = old.Guardian;
    r.BirthDate = old.BirthDate;
    r.Age = old.Age;
    r.Grade = old.Grade;
    r.FamilyNumber = old.FamilyNumber;
    r.Codes = old.Codes;
    r.Balances = old.Balances;
    r.Statuses = old.Statuses;
}

} // namespace

StudentRecord ConvertOldStudent(const OldStudentRecord& old) {
    StudentRecord r;
    copyPersonFields(r, old);
    r.Phone1 = old.Phone1;
    r.Phone2 = old.Phone2;
    r.Phone3 = old.Phone3;
    r.Tuition = old.Tuition;
    r.Year = old.Year;
    r.Misc = old.Misc;
    r.PrevStatementDate = old.PrevStatementDate;
    r.PrevStatementAmount = old.PrevStatementAmount;
    // Cleared first because the loop below fills as many slots as the old record has; any slots
    // beyond those must read as 0, no class.
    r.Classes.fill(0);
    for (size_t i = 0; i < old.Classes.size(); ++i)
        r.Classes[i] = old.Classes[i];
    r.Measurements = old.Measurements;
    // Just the first four flags are carried over; whatever the old field holds after them is
    // dropped.
    r.Flags = old.Flags.left(4);
    // The old record has nothing to fill this field or Spare from, so they start as zero and as 50
    // blanks.
    r.ClassMinutes = 0;
    r.Spare = QString(50, QLatin1Char(' '));
    return r;
}

TransactionRecord ConvertOldTransaction(const OldTransactionRecord& old) {
    TransactionRecord r;
    r.TransDate = old.TransDate;
    r.AccountRef = old.AccountRef;
    r.Reference = old.Reference;
    r.TotalPaid = old.TotalPaid;
    r.Category = old.Category;
    r.Amount = old.Amount;
    r.Tax = old.Tax;
    r.Memo = old.Memo;
    // Both stand where they stood: a reference or memo of zero bytes is
    // copied as it was.
    r.keptBytes = old.keptBytes;
    r.Method = old.Method;
    // Element 0 was never a class; the old file may hold anything there.
    for (int i = 1; i < OldTransactionRecord::ApportionSlots; ++i) {
        r.ApportionClass[i] = old.ApportionClass[i];
        r.ApportionAmount[i] = old.ApportionAmount[i];
    }
    r.Spare = old.Spare;
    return r;
}

NonStudRecord ConvertOldNonStud(const OldNonStudRecord& old) {
    NonStudRecord r;
    copyPersonFields(r, old);
    r.HomePhone = old.HomePhone;
    r.WorkPhone = old.WorkPhone;
    r.Phone3 = old.Phone3;
    r.DateEntered = old.DateEntered;
    r.YearEntered = old.YearEntered;
    r.Comments = old.Comments;
    r.CarriedNumbers = old.CarriedNumbers;
    r.EMail = old.EMail;
    // The old spare text is padded or cut to exactly 6 characters before 70 asterisks follow,
    // which makes 76 in all. "AB" becomes "AB", four blanks and the asterisks; without the fixed 6
    // the asterisks would start at a varying place.
    r.Spare = old.Spare.leftJustified(6, QLatin1Char(' '), true) + QString(70, QLatin1Char('*'));
    return r;
}

namespace {

// Converts a file record by record: decode with the old layout, convert, encode with the new one.
// Old supplies the record length and decoder, and convert decides the new type. The result reaches
// out at the very end, so a length that is not a whole number of records returns false with out
// untouched. Empty input is valid and gives empty output.
template <typename Old, typename Convert>
bool convertFile(const QByteArray& oldBytes, QByteArray& out, Convert convert) {
    if (oldBytes.size() % Old::Length != 0)
        return false;
    const int count = int(oldBytes.size() / Old::Length);
    QByteArray result;
    for (int n = 0; n < count; ++n)
        result += convert(Old::decode(oldBytes.mid(qsizetype(n) * Old::Length, Old::Length))).encode();
    out = result;
    return true;
}

} // namespace

bool ConvertOldStudentFile(const QByteArray& oldBytes, QByteArray& out) {
    return convertFile<OldStudentRecord>(oldBytes, out, ConvertOldStudent);
}

bool ConvertOldTransactionFile(const QByteArray& oldBytes, QByteArray& out) {
    return convertFile<OldTransactionRecord>(oldBytes, out, ConvertOldTransaction);
}

bool ConvertOldNamesFile(const QByteArray& oldBytes, QByteArray& out) {
    return convertFile<OldNonStudRecord>(oldBytes, out, ConvertOldNonStud);
}

namespace {

// Reads a file for conversion and treats a missing one as empty, with success, so that a folder
// lacking one of the old files can still be converted. Callers that need the file to exist must
// test that themselves.
bool readWhole(const QString& path, QByteArray& data, QString* error) {
    const QFileInfo info(path);
    // exists() follows a link, so it is false for a link whose target is gone. The second test
    // sends such a link on to the opener instead of taking it for a missing file.
    if (!info.exists() && !info.isSymLink()) {
        data.clear();
        return true;
    }
    // Through the opener: what is no plain file (a named pipe) is not waited on.
    QString why;
    std::optional<QByteArray> bytes = ReadDataFileBytes(path, &why);
    if (!bytes) {
        if (error)
            *error = path + ": " + why;
        return false;
    }
    data = std::move(*bytes);
    return true;
}

// The whole file replaced; a failure names the file with its reason.
bool replaceNaming(const QString& path, const QByteArray& data, bool ownerOnly, QString* error) {
    QString reason;
    if (replaceFileAtomically(path, data, ownerOnly, &reason))
        return true;
    if (error)
        *error = path + ": " + reason;
    return false;
}

// Returns false in all cases, so that a caller can report the bad length and leave in one
// statement. The error pointer may be null, as in the two helpers above.
bool badLength(const QString& path, QString* error) {
    if (error)
        *error = path + ": not a whole number of records";
    return false;
}

} // namespace

// Converts the transactions and students of one year and location. TRANSOld.DAT is the source for
// the transactions, since the new records go back under the old name TRANS.DAT; the students need
// no such copy because STUDENT.DAT and STUDENTS.DAT are different files.
bool ConvertStudentAndTransactionFiles(const QString& folder, QString* error) {
    const QString transPath = resolveCase(folder, "TRANS.DAT");
    const QString transOldPath = resolveCase(folder, "TRANSOld.DAT");
    QByteArray oldTrans;
    // The copy is made just once. If it exists, an earlier run may already have put new records
    // into TRANS.DAT, and reading those with the old layout would garble them; so a repeated run
    // starts from the copy again.
    if (!QFileInfo::exists(transOldPath)) {
        if (!readWhole(transPath, oldTrans, error) ||
            !replaceNaming(transOldPath, oldTrans, false, error))
            return false;
    } else if (!readWhole(transOldPath, oldTrans, error)) {
        return false;
    }
    QByteArray newTrans;
    if (!ConvertOldTransactionFile(oldTrans, newTrans))
        return badLength(transOldPath, error);

    const QString studentPath = resolveCase(folder, "STUDENT.DAT");
    QByteArray oldStudents, newStudents;
    if (!readWhole(studentPath, oldStudents, error))
        return false;
    if (!ConvertOldStudentFile(oldStudents, newStudents))
        return badLength(studentPath, error);

    // Both results are complete before either file is replaced, so a bad length in one leaves both
    // alone. STUDENTS.DAT comes last, and is not written when TRANS.DAT fails: while it holds no
    // records, the next start finds the conversion still due.
    return replaceNaming(transPath, newTrans, false, error) &&
           replaceNaming(resolveCase(folder, "STUDENTS.DAT"), newStudents, false, error);
}

// Returns the number of records converted, or -1 with the error filled in. A missing old file
// counts as 0 records and still writes an empty new file. The old file is left as it is.
int ConvertNamesFileData(const QString& dataRoot, QString* error) {
    const QString oldPath = resolvePath(dataRoot, "NonStud/NonStud.Dat");
    QByteArray oldBytes, newBytes;
    if (!readWhole(oldPath, oldBytes, error))
        return -1;
    if (!ConvertOldNamesFile(oldBytes, newBytes)) {
        badLength(oldPath, error);
        return -1;
    }
    if (!replaceNaming(resolvePath(dataRoot, "NonStud/NonStuds.Dat"), newBytes, false, error))
        return -1;
    return int(oldBytes.size() / OldNonStudRecord::Length);
}

// Picks the e-mail addresses out of registration records and makes an address record of each. A
// record whose address field has no "@" is skipped, so the output can hold fewer records than the
// input: three records with one blank address give two. Records are tied to their owner by Number,
// not by position. On a bad length out is unchanged.
bool ConvertOldEMailAddresses(const QByteArray& registrationBytes, QByteArray& out) {
    constexpr int length = RegistrationDateRecord::Length;
    if (registrationBytes.size() % length != 0)
        return false;
    QByteArray result;
    for (qsizetype at = 0; at < registrationBytes.size(); at += length) {
        const auto old = RegistrationDateRecord::decode(registrationBytes.mid(at, length));
        if (!old.OldEMail.contains(QLatin1Char('@')))
            continue;
        EMailAddressRecord r;
        r.Number = old.Number;
        r.Address1 = old.OldEMail.trimmed();
        result += r.encode();
    }
    out = result;
    return true;
}

// Fills the student and then the family address file from the older registration files, stopping
// at the first failure. The student file is replaced without a look at what it holds, so call this
// when that file has no records, as ConvertVersion8Files does.
bool ConvertEMailAddressFiles(const QString& dataRoot, QString* error) {
    struct Pair {
        const char* from;
        const char* to;
        bool onlyWhenEmpty;
    };
    for (const Pair& p : {Pair{"StRD.dat", "StRD2.dat", false}, Pair{"FmRD.dat", "FmRD2.dat", true}}) {
        const QString to = resolveCase(dataRoot, p.to);
        // The conversion can come round again at later starts, as long as the student address file
        // stays empty. Family addresses entered in the meantime would be overwritten without this
        // test.
        if (p.onlyWhenEmpty && QFileInfo(to).size() > 0)
            continue;
        const QString from = resolveCase(dataRoot, p.from);
        QByteArray oldBytes, newBytes;
        if (!readWhole(from, oldBytes, error))
            return false;
        if (!ConvertOldEMailAddresses(oldBytes, newBytes))
            return badLength(from, error);
        if (!replaceNaming(to, newBytes, false, error))
            return false;
    }
    return true;
}

// The text is both what is written to the log and what is searched for there, such as "2005 Studio
// 2" for year 2005 and location 2. Any change in wording or spacing would make years already
// logged look unconverted.
QString ConvertedYearLine(const QString& year, int location) {
    return year + " Studio " + QString::number(location);
}

// Looks for an exact match, letter case included, among the fields of the log. A log that cannot
// be opened counts as not holding the line, which is the normal state before the first conversion.
bool IsConvertedYearLogged(const QString& dataRoot, const QString& line) {
    auto reader = LegacyTextReader::fromFile(resolveCase(dataRoot, "Converted Years.txt"));
    if (!reader)
        return false;
    while (!reader->atEnd()) {
        if (reader->field() == line)
            return true;
    }
    return false;
}

bool LogConvertedYear(const QString& dataRoot, const QString& line, QString* error) {
    const QString path = resolveCase(dataRoot, "Converted Years.txt");
    LegacyTextWriter w;
    // A file that is missing or holds less than 2 bytes gets its heading and an empty line first.
    // Both go out in the same append as the new entry. An entry already present is not looked for,
    // so callers test with IsConvertedYearLogged beforehand.
    if (QFileInfo(path).size() < 2) {
        w.writeFields({QString("List of Version 7.3 Converted Years")});
        w.writeFields({QString()});
    }
    w.writeFields({line});
    return w.append(path, error);
}

// Writes the bank accounts to EFTRec.dat with their account numbers scrambled and returns how many
// there were, or -1 on failure. The source is never rewritten, so running it again scrambles the
// plain numbers once more from the start, not numbers already scrambled. Logging the conversion is
// left to the caller.
int ConvertEftAccountFile(const QString& dataRoot, QString* error) {
    const QString from = resolveCase(dataRoot, "EFTNames.dat");
    QByteArray oldBytes;
    if (!readWhole(from, oldBytes, error))
        return -1;
    if (oldBytes.size() % EftAccount::Length != 0) {
        badLength(from, error);
        return -1;
    }
    QByteArray newBytes;
    for (qsizetype at = 0; at < oldBytes.size(); at += EftAccount::Length) {
        EftAccount a = EftAccount::decode(oldBytes.mid(at, EftAccount::Length));
        a.AccountNumber = scrambleAccountNumber(a.AccountNumber);
        newBytes += a.encode();
    }
    // The true asks for a file that its owner alone can read, as for the card file below; the
    // other conversions pass false.
    if (!replaceNaming(resolveCase(dataRoot, "EFTRec.dat"), newBytes, true, error))
        return -1;
    // The old file stays, but it holds the numbers in clear.
    KeepOwnerOnly(from);
    return int(oldBytes.size() / EftAccount::Length);
}

// Converts the card file in place, so source and target are the same path. A missing file would be
// written as an empty one; scrambleCards calls this after it has found at least one record.
bool ScrambleCardFile(const QString& folder, QString* error) {
    const QString path = resolveCase(folder, "2811.dat");
    QByteArray bytes;
    if (!readWhole(path, bytes, error))
        return false;
    if (bytes.size() % CreditCardOnFile::Length != 0)
        return badLength(path, error);
    QByteArray out;
    for (qsizetype at = 0; at < bytes.size(); at += CreditCardOnFile::Length) {
        CreditCardOnFile c = CreditCardOnFile::decode(bytes.mid(at, CreditCardOnFile::Length));
        // Records already marked are copied byte for byte, because scrambling them a second time
        // would change their contents. A file with both kinds therefore comes out with all its
        // records marked, and a repeated run writes the same bytes again.
        if (!c.isScrambled()) {
            c.markScrambled();
            out += c.encode();
        } else {
            out += bytes.mid(at, CreditCardOnFile::Length);
        }
    }
    return replaceNaming(path, out, true, error);
}

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

const QString EftLogLine = QStringLiteral("EFT Accounts");
const QString CompatibilityTitle = QStringLiteral("Version 8 Compatibility Problem");

// Also when it does not exist. What the data-file gate refuses (a named pipe
// reads as no bytes) is not taken for an empty file: it is the gate's to say.
bool holdsNoRecord(const QString& path) {
    // Any size above 0 counts as holding something, even less than one record, so a damaged file
    // is not taken for an empty one and converted over.
    return QFileInfo(path).size() == 0 && DataFileRefusal(path).isEmpty();
}

// A conversion that could not read or write a file: the file named, nothing in use
// replaced, and the end of the program so that a half-converted folder is never used.
Flow conversionFailed(AppContext& ctx, const QString& title, const QString& error) {
    ctx.dialogs().message(MessageSpec{
        title,
        QStringLiteral("Brelvano could not complete the conversion:") + CrLf + CrLf +
            QDir::toNativeSeparators(error) + CrLf + CrLf +
            QStringLiteral("The files Brelvano uses have not been changed.  Brelvano will now "
                           "shut down."),
        Icon::Critical, Buttons::OK});
    return Flow::EndProgram;
}

// Nothing has been converted or logged when this is reached, so the same question comes up at the
// next start.
Flow declinedConversion(AppContext& ctx) {
    ctx.dialogs().message(MessageSpec{
        QStringLiteral("Abort the Version 8 Conversion"),
        QStringLiteral("You cannot use this version of Brelvano with data files that have not "
                       "been converted for Version 8.") +
            CrLf + CrLf + QStringLiteral("Brelvano will now shut down."),
        Icon::Critical, Buttons::OK});
    return Flow::EndProgram;
}

// An answer other than Yes counts as a refusal, and both callers then end the program.
bool askToConvert(AppContext& ctx, const QString& text) {
    ctx.dialogs().beep();
    return ctx.dialogs().message(MessageSpec{CompatibilityTitle, text, Icon::Critical,
                                             Buttons::YesNo}) == Answer::Yes;
}

void conversionDone(AppContext& ctx, const QString& text) {
    ctx.dialogs().beep();
    ctx.dialogs().message(MessageSpec{QStringLiteral("Done - Conversion Completed"), text,
                                      Icon::None, Buttons::OK});
}

Flow convertEMailAddresses(AppContext& ctx) {
    const QString title = QStringLiteral("Convert E-Mail Address File");
    const QString root = ctx.state.folders.DataRoot;
    // A file it reads or writes that the gate refuses (a named pipe) is said
    // once, and nothing is converted or announced while it is there.
    bool refused = false;
    // StRD2.dat, the fourth file of this conversion, is not in the list because holdsNoRecord has
    // already put it through the gate before this is called. The loop runs to its end so that each
    // refused file is named, not just the first.
    for (const char* name : {"StRD.dat", "FmRD.dat", "FmRD2.dat"}) {
        const QString path = resolveCase(root, name);
        if (const QString refusal = DataFileRefusal(path); !refusal.isEmpty()) {
            ReportFileProblemOnce(ctx, QStringLiteral("read"), path, refusal);
            refused = true;
        }
    }
    // A refused file does not end the program: start-up goes on without the conversion. A
    // conversion that was begun and failed does end it, further down.
    if (refused)
        return Flow::Continue;
    ctx.dialogs().message(MessageSpec{
        title,
        QStringLiteral("Brelvano needs to convert your E-Mail Address files for Version 8.  "
                       "This will take about 3 seconds.") +
            CrLf + CrLf +
            QStringLiteral("This message will be in effect until you enter an E-Mail address "
                           "for at least one student."),
        Icon::Exclamation, Buttons::OK});
    QString error;
    if (!ConvertEMailAddressFiles(root, &error))
        return conversionFailed(ctx, title, error);
    ctx.dialogs().message(MessageSpec{
        title,
        QStringLiteral("Done.  You now have the capability of two E-Mail Addresses for each "
                       "student and family."),
        Icon::Exclamation, Buttons::OK});
    return Flow::Continue;
}

// The bank and card conversions: say why, convert, say done.
Flow securityConversion(AppContext& ctx, const QString& title, const QString& why,
                        const QString& done, const std::function<bool(QString*)>& convert) {
    ctx.dialogs().message(MessageSpec{title, why, Icon::None, Buttons::OK});
    QString error;
    if (!convert(&error))
        return conversionFailed(ctx, title, error);
    ctx.dialogs().message(MessageSpec{QStringLiteral("Done"), done, Icon::None, Buttons::OK});
    return Flow::Continue;
}

Flow convertEftAccounts(AppContext& ctx) {
    const QString root = ctx.state.folders.DataRoot;
    const QString names = resolveCase(root, "EFTNames.dat");
    if (!QFileInfo(names).isFile())
        return Flow::Continue;
    if (holdsNoRecord(names)) {
        // Removing the empty list lets later starts leave at the isFile test above.
        QFile::remove(names);
        return Flow::Continue;
    }
    // Logged once converted: an emptied account list must not get its old accounts back.
    if (!holdsNoRecord(resolveCase(root, "EFTRec.dat")) || IsConvertedYearLogged(root, EftLogLine))
        return Flow::Continue;
    return securityConversion(
        ctx, QStringLiteral("EFT Security Version 8 Conversion"),
        QStringLiteral("Brelvano needs to encript, for security purposes, some client data in "
                       "your EFT database for Version 8."),
        QStringLiteral("Some client data in your EFT Files has been encripted for security "
                       "purposes.  Thank you."),
        [&](QString* error) {
            // A count of 0 is a success, so the test is for 0 or more and not for a true value.
            // The log line is written after the new file is in place; the other way round, a
            // failed conversion would be marked as done and not tried again.
            return ConvertEftAccountFile(root, error) >= 0 &&
                   LogConvertedYear(root, EftLogLine, error);
        });
}

Flow scrambleCards(AppContext& ctx) {
    const QString path = resolveCase(ctx.state.folders.YearStudioFolder, "2811.dat");
    // Through the gate: a link leading out of the data folder, no plain file,
    // or a card file that is not whole is neither converted nor read (said
    // once a run); it never stops the start.
    if (const QString refusal = RecordFileRefusal(path, CreditCardOnFile::Length);
        !refusal.isEmpty()) {
        ReportFileProblemOnce(ctx, QStringLiteral("read"), path, refusal);
        return Flow::Continue;
    }
    // Placed before the tests below, which leave early, so that it also runs for a card file
    // converted at an earlier start.
    KeepOwnerOnly(path);
    QFile f(path);
    // Anything shorter than one record has no first record to decode, so it is passed over in
    // silence, as is a file that does not open.
    if (QFileInfo(path).size() < CreditCardOnFile::Length || !OpenDataFile(f, QIODevice::ReadOnly))
        return Flow::Continue;
    // Record 1 alone tells whether the file has been converted.
    if (CreditCardOnFile::decode(f.read(CreditCardOnFile::Length)).isScrambled())
        return Flow::Continue;
    // The conversion reads and replaces this same file, and on Windows an open handle can block
    // the replacement.
    f.close();
    ctx.dialogs().beep();
    const QString folder = ctx.state.folders.YearStudioFolder;
    return securityConversion(
        ctx, QStringLiteral("Credit Card Security Version 8 Conversion"),
        QStringLiteral("To comply with new credit card security regulations, Brelvano needs to "
                       "encript some client data in your Credit Card database for Version 8."),
        QStringLiteral("Some client data in your Credit Card Files has been encripted for "
                       "security purposes.  Thank you."),
        [&](QString* error) { return ScrambleCardFile(folder, error); });
}

} // namespace

// Works out the number of old student records from the file size alone; no file is opened. A
// missing STUDENT.DAT gives 0, and -1 means that the folder itself is missing, which has then been
// reported. The division drops a partial record, so two and a half records count as 2;
// ConvertOldStudentFile later refuses such a length.
int OpenOldStudentFile(AppContext& ctx) {
    ProgramState& st = ctx.state;
    if (!QFileInfo(st.folders.YearStudioFolder).isDir()) {
        MissingYearStudioFolder(ctx, QStringLiteral("Studio "));
        return -1;
    }
    const qint64 size = QFileInfo(resolveCase(st.folders.YearStudioFolder, "STUDENT.DAT")).size();
    return int(size / OldStudentRecord::Length);
}

// Asks, converts and logs the current year and location. Declined, failed or done, each way out
// ends the program, so nothing after the call runs on data of the old layout.
Flow ConvertYearStudio(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const QString year = st.folders.CurrentYear;
    const QString location = QString::number(st.folders.CurrentLocation);
    if (!askToConvert(ctx, QStringLiteral("Brelvano believes that your Data Files for ") + year +
                               QStringLiteral(" Studio") + location + CrLf +
                               QStringLiteral("have not been converted for Version 8.") + CrLf +
                               CrLf + QStringLiteral("Do you want Brelvano to make the conversion now?") +
                               CrLf + QStringLiteral("It will take less than 10 seconds.")))
        return declinedConversion(ctx);
    QString error;
    // The order matters: the year is logged after both files have been written, and a failed
    // conversion skips the log. A failure of either one fills the same error text for the box.
    if (!ConvertStudentAndTransactionFiles(st.folders.YearStudioFolder, &error) ||
        !LogConvertedYear(st.folders.DataRoot, ConvertedYearLine(year, st.folders.CurrentLocation),
                          &error))
        return conversionFailed(ctx, CompatibilityTitle, error);
    // Counted anew from the file just written, with the new record length, since a count made
    // before the conversion would have divided the old file.
    st.files.TransactionCount =
        int(QFileInfo(resolveCase(st.folders.YearStudioFolder, "TRANS.DAT")).size() /
            TransactionRecord::Length);
    conversionDone(ctx, QStringLiteral("Brelvano has completed the conversion and will now shut "
                                       "down to reset the system.") +
                            CrLf + CrLf + QStringLiteral("You will need to run Brelvano again.") +
                            CrLf + CrLf + QStringLiteral("Thank you for continuing to use Brelvano!"));
    return Flow::EndProgram;
}

Flow ConvertNamesFile(AppContext& ctx) {
    const QString root = ctx.state.folders.DataRoot;
    if (!askToConvert(ctx, QStringLiteral("Brelvano believes that your \"Kellory\" data files have "
                                          "not been converted for Version 8.") +
                               CrLf + CrLf +
                               QStringLiteral("Do you want Brelvano to make the conversion now?") +
                               CrLf + QStringLiteral("It will take about 5 seconds.")))
        return declinedConversion(ctx);
    QString error;
    const int count = ConvertNamesFileData(root, &error);
    // A negative count skips the log, so a failed conversion is offered again at the next start.
    // As with the student files, all ways out of this function end the program.
    if (count < 0 || !LogConvertedYear(root, NamesFileLogLine, &error))
        return conversionFailed(ctx, CompatibilityTitle, error);
    conversionDone(ctx, QStringLiteral("Brelvano completed converting ") + QString::number(count) +
                            QStringLiteral(" records in your \"Kellory\" data file.  It will now "
                                           "shut down to reset the system.") +
                            CrLf + CrLf + QStringLiteral("You will need to run Brelvano again.") +
                            CrLf + QStringLiteral("Thank you for continuing to use Brelvano!"));
    return Flow::EndProgram;
}

// Takes the conversions in a fixed order: students and transactions, names file, e-mail addresses,
// bank accounts, cards. The first two end the program when they are due, so anything after them
// waits for the next start. The last three can all run in one start, each going ahead when the one
// before returned Continue.
Flow ConvertVersion8Files(AppContext& ctx) {
    ProgramState& st = ctx.state;
    const QString& root = st.folders.DataRoot;

    // A damaged student file is start-up's to report; only an empty one can be an old folder.
    if (holdsNoRecord(resolveCase(st.folders.YearStudioFolder, "STUDENTS.DAT"))) {
        // A negative count means that the folder is missing and the user has been told, so the
        // program ends without a second message. A count of 0 is a location with no old students,
        // which passes on without a question.
        const int oldCount = OpenOldStudentFile(ctx);
        if (oldCount < 0)
            return Flow::EndProgram;
        // Logged once converted: a location later emptied of students stays empty.
        if (oldCount > 0 &&
            !IsConvertedYearLogged(root, ConvertedYearLine(st.folders.CurrentYear,
                                                           st.folders.CurrentLocation))) {
            ctx.dialogs().beep();
            return ConvertYearStudio(ctx);
        }
    }

    // Three things must hold before the user is asked: the new file has no records, the old one
    // has at least one whole record, and the log has no entry. The size test keeps an installation
    // that never had old names from being asked at all.
    if (holdsNoRecord(resolvePath(root, "NonStud/NonStuds.Dat")) &&
        QFileInfo(resolvePath(root, "NonStud/NonStud.Dat")).size() >= OldNonStudRecord::Length &&
        !IsConvertedYearLogged(root, NamesFileLogLine))
        return ConvertNamesFile(ctx);

    if (holdsNoRecord(resolveCase(root, "StRD2.dat")) && convertEMailAddresses(ctx) != Flow::Continue)
        return Flow::EndProgram;
    if (convertEftAccounts(ctx) != Flow::Continue)
        return Flow::EndProgram;
    return scrambleCards(ctx);
}

} // namespace bv
