/*
 * Saves a finished LedgerDocument as a dated text file and passes it on as an e-mail attachment.
 * MailLedger does not test the address it is given, so LedgerMailAddress has to be asked first and
 * its empty answer acted on by the caller. The folder, the file name and the text each come from a
 * function of their own, which MailLedger joins into one write. Recipient and attachment then
 * travel to SendOneEMail through the shared handOver state, not as arguments.
 */
#include "income/ledgermail.h"

#include "core/data/lookups.h"
#include "core/files/paths.h"
#include "core/files/textfiles.h"
#include "core/sendmail.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "income/charges.h"
#include "records/studentfields.h"

#include <QDir>

namespace bv {

using platform::Icon;

namespace {

QString dateText(const QDate& today) {
    return legacy::formatDate(today, QStringLiteral("mm-dd-yyyy"));
}

// The number follows the current selection, while mailName reads the loaded record; the two have
// to belong to the same account, or the file name and the message would speak of different ones.
int accountNumber(const ProgramState& st) {
    return ChargesFamily(st) ? st.family.CurrentFamilyNumber : st.student.CurrentStudentNumber;
}

// The account's name as stored, first name first.
QString mailName(const ProgramState& st) {
    const bool family = ChargesFamily(st);
    return FirstNameFirst(legacy::rtrim(family ? st.files.FamilyRec.Name : st.files.StudentRec.Name)
                              .trimmed());
}

} // namespace

QString LedgerMailFolder(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("Account Ledgers"));
}

QString LedgerMailFileName(const ProgramState& state, bool selected, const QDate& today) {
    // The ticked rows for family 12 on 20 September 2024 give
    // "AcctLedgerSelectedFM12-09-20-2024.txt". The name holds no time of day, so a second save on
    // the same day gets the same name and takes the first one's place.
    return QStringLiteral("AcctLedger") + (selected ? QStringLiteral("Selected") : QString()) +
           (ChargesFamily(state) ? QStringLiteral("FM") : QStringLiteral("ST")) +
           QString::number(accountNumber(state)) + QLatin1Char('-') + dateText(today) +
           QStringLiteral(".txt");
}

QByteArray LedgerMailText(const ProgramState& state, const LedgerDocument& document,
                          const QDate& today) {
    LegacyTextWriter out;
    out.writeLine(document.title + QStringLiteral(" - ") + dateText(today));
    out.writeLine(QString());
    out.writeLine(QLatin1String(LedgerColumnHeading));
    for (const QString& row : document.rows)
        out.writeLine(row);
    if (!document.totals.isEmpty()) {
        out.writeLine(QString());
        // With HorizontalAdjust at 0 this puts four blanks in front, so the totals start in column
        // 5. The rows above get no such indent.
        out.writeLine(legacy::blanks(state.print.HorizontalAdjust + 4) + document.totals);
    }
    return out.data();
}

QString LedgerMailAddress(AppContext& ctx) {
    const ProgramState& st = ctx.state;
    const QString address = AccountEMailAddress(st, ChargesFamily(st), accountNumber(st));
    if (address.isEmpty())
        ctx.dialogs().message(QStringLiteral("Brelvano E-Mail"),
                              QStringLiteral("Sorry, there is no E-Mail address on file for ") +
                                  mailName(st) + QStringLiteral("."));
    return address;
}

bool MailLedger(AppContext& ctx, const LedgerDocument& document, bool selected,
                const QString& address) {
    ProgramState& st = ctx.state;
    HandOverState& h = st.handOver;
    const QString crlf = st.CrLf;
    // Emptied before anything can fail, so that a failed write does not leave the attachment of an
    // earlier send in the hand-over state.
    h.MailAttachment.clear();
    const QDate today = ctx.clock().today();
    const QString folder = LedgerMailFolder(st);
    const QString file = LedgerMailFileName(st, selected, today);
    QString error;
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("The folder ") + folder + QStringLiteral(" could not be made.");
    } else {
        const QString path = resolveCase(folder, file);
        // The reason filled in by the call is kept and set below a sentence naming the file. That
        // sentence is there even when no reason came back, which matters because a text in error
        // is what marks the failure below.
        if (!replaceFileAtomically(path, LedgerMailText(st, document, today), false, &error))
            error = QStringLiteral("The file ") + path + QStringLiteral(" could not be written.") +
                    crlf + crlf + error;
    }
    if (!error.isEmpty()) {
        ctx.dialogs().message(QStringLiteral("Brelvano E-Mail"), error, Icon::Critical);
        return false;
    }
    // Relative to the year and location folder and not the full path written above; the folder
    // name has to stay the same as the one in LedgerMailFolder.
    h.MailAttachment = QStringLiteral("Account Ledgers/") + file;
    h.MailToName = mailName(st);
    h.MailTo = address;
    ctx.dialogs().message(
        QStringLiteral("E-Mail Account Ledger to ") + h.MailTo,
        (selected ? QStringLiteral("The selected items in the Ledger for ")
                  : QStringLiteral("The Ledger for ")) +
            h.MailToName + QStringLiteral(" has been saved as a file") + crlf +
            QStringLiteral("in the Account Ledgers folder in the Studio ") +
            QString::number(st.folders.CurrentLocation) + QStringLiteral(", ") +
            st.folders.CurrentYear + QStringLiteral(" folder.") + crlf + crlf +
            QStringLiteral("The Filename is: ") + file + crlf + crlf +
            QStringLiteral("Brelvano will now display the Send an E-Mail Window with the Selected "
                           "Ledger") +
            crlf +
            QStringLiteral("as an attachment.  You should enter a Subject, and an optional "
                           "Message.") +
            crlf +
            QStringLiteral("Make certain that the E-Mail Name and the E-Mail Address are correct."));
    h.MailTo2.clear();
    h.MailCopyAddress.clear(); // no copy goes anywhere: no "CC TO:" from an earlier send
    // Nothing is learned here about the sending itself: true means that the file was written and
    // handed over, not that a message went out.
    SendOneEMail(ctx);
    return true;
}

} // namespace bv
