/*
 * Keeps one card record per account in a single data file of fixed-length records and runs the
 * dialogs that show, change and remove it. An account is found by its kind and number together.
 * The dialogs check access first, look the card up, collect the answers, then write the file
 * through the save or remove function. Whether an account is on the automatic payment list (ACCPL)
 * is not part of the card record: it is a flag set through the account's own setAccplMark, and
 * only after the card file work has succeeded.
 */
#include "records/cardonfile.h"

#include "core/access.h"
#include "core/files/fileproblem.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/wholerecords.h"
#include "core/messages.h"
#include "core/settings.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace bv {

namespace {

// Both parts must match, because a family and a student may share a number: F 12 and S 12 are
// different accounts.
bool isAccount(const CreditCardOnFile& c, const QString& kind, int number) {
    return c.Kind == kind && c.AccountNumber == number;
}

} // namespace

QString CardFilePath(const ProgramState& state) {
    return InYearStudio(state, QStringLiteral("2811.dat"));
}

// Callers test readOk before position: a failed read is not the same as an account without a card.
// Position counts from 1, so a value above 0 means a card was found. When several records match,
// the first one wins.
CardOnFile FindCardOnFile(const QString& path, const QString& kind, int number) {
    CardOnFile out;
    // A lookup can write to disk: a missing file is created empty, and failing to create it is
    // reported as a failed read. An existing file has its owner-only mode applied again at each
    // lookup.
    if (QFileInfo::exists(path))
        KeepOwnerOnly(path);
    else if (!replaceFileAtomically(path, QByteArray(), true, &out.error)) {
        out.readOk = false;
        return out;
    }
    const auto all = ReadAllRecordsMade(path, CreditCardOnFile::Length, &out.error);
    if (!all) {
        out.readOk = false;
        return out;
    }
    for (int i = 0; i < all->size(); ++i) {
        const CreditCardOnFile c = CreditCardOnFile::decode(all->at(i));
        if (isAccount(c, kind, number)) {
            // The list counts from 0 and record positions from 1, so the match at index 2 is
            // record 3.
            out.position = i + 1;
            out.card = c;
            break;
        }
    }
    return out;
}

// Writes a whole new record, so nothing of the old card survives except what the caller passes in
// again. The caller checks the answers beforehand; no test of number or expiry is made here. The
// error pointer may be null.
bool SaveCardOnFile(const QString& path, const QString& kind, int number,
                    const QString& clearNumber, const QString& expiry, const QString& holder,
                    QString* error) {
    // Found again now: another window may have changed the file since it was shown.
    const CardOnFile found = FindCardOnFile(path, kind, number);
    if (!found.readOk) {
        if (error)
            *error = found.error;
        return false;
    }
    CreditCardOnFile c;
    c.Kind = kind;
    // The record holds the number in 16 bits, so account numbers must stay within 32767 for a
    // later lookup to match.
    c.AccountNumber = static_cast<int16_t>(number);
    c.setClearNumber(clearNumber);
    c.Expiry = expiry;
    c.Holder = holder;
    c.Marker = CreditCardOnFile::ScrambledMarker;
    RecordFile f(path, CreditCardOnFile::Length);
    if (!f.open(false)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // A card found at position 3 is written over record 3; position 0 means none was found, and
    // the record goes to the end of the file.
    const bool ok = found.position > 0 ? f.write(found.position, c.encode())
                                       : f.append(c.encode()) > 0;
    // The error text is taken before the file is closed, while it still belongs to the failed
    // write.
    if (!ok && error)
        *error = f.errorString();
    f.close();
    return ok;
}

bool RemoveCardsOnFile(const QString& path, const QString& kind, int number, QString* error) {
    KeepOwnerOnly(path); // the file left after the removal keeps the mode
    // The test answers true for records to keep, hence the negation. Every record of the account
    // goes, duplicates included, whereas saving rewrites only the first match.
    return RemoveRecords(
        path, CreditCardOnFile::Length,
        [&](int, const QByteArray& b) { return !isAccount(CreditCardOnFile::decode(b), kind, number); },
        error, false);
}

// Keeps the length and shows the last four digits: "12345678" becomes "****5678". A number of four
// digits or fewer becomes all stars, since otherwise it would be shown whole.
QString MaskedCardNumber(const QString& clearNumber) {
    const QString digits = clearNumber.trimmed();
    if (digits.size() <= 4)
        return QString(digits.size(), QLatin1Char('*'));
    return QString(digits.size() - 4, QLatin1Char('*')) + digits.right(4);
}

// Turns the typed text into a number to store or a reason for refusal. The characters are tested
// before the length, so a long answer with a letter in it counts as NotDigits. An empty answer
// passes both tests and gives an empty number.
CardNumberAnswer ReadCardNumberAnswer(const QString& answer, const QString& storedClear) {
    const QString stored = storedClear.trimmed();
    // The input box offers the masked number, so getting the mask back unchanged means "keep the
    // stored one". This must come before the digit test, which would refuse the stars. A partly
    // edited mask does fail there.
    if (!stored.isEmpty() && answer == MaskedCardNumber(stored))
        return {CardNumberAnswer::Kind::Number, stored};
    for (const QChar c : answer) {
        // The plain range admits only ASCII 0 to 9; QChar::isDigit would also accept the digits of
        // other scripts.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {CardNumberAnswer::Kind::NotDigits, {}};
    }
    if (answer.size() > CreditCardOnFile::NumberWidth)
        return {CardNumberAnswer::Kind::TooLong, {}};
    return {CardNumberAnswer::Kind::Number, answer};
}

// Tests the shape only, five characters with a slash among them: "05/09" passes, "5/09" and
// "05/2009" do not.
bool IsExpiryAnswer(const QString& answer) {
    return answer.size() == 5 && answer.contains(QLatin1Char('/'));
}

QString WithFlagCharacter(const QString& flags, int index, bool on) {
    // The other characters stay as stored (a family's flags are longer than a student's).
    QString out = flags.leftJustified(std::max(4, index + 1), QLatin1Char(' '));
    out[index] = on ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The ACCPL mark is the first character of the flags.
QString WithAccplMark(const QString& flags, bool on) {
    return WithFlagCharacter(flags, 0, on);
}

// --- the status box and the ACCPL ----------------------------------------------------

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::InputSpec;
using platform::MessageSpec;

namespace {

// These letters are stored in the card records, so changing them would orphan the cards already on
// file.
QString kindOf(const CardAccount& a) {
    return a.family ? QStringLiteral("F") : QStringLiteral("S");
}

// No value means the box was cancelled, which differs from an empty text that was confirmed.
std::optional<QString> askCardData(AppContext& ctx, const QString& prompt, const QString& offered) {
    return ctx.dialogs().input(InputSpec{QStringLiteral("Credit Card Data"), prompt, offered});
}

} // namespace

// Nothing is written until the user has answered all the questions of the chosen path, so leaving
// any box early keeps both card and mark as they were.
void EditCardStatus(AppContext& ctx, const CardAccount& a) {
    ProgramState& st = ctx.state;
    const QString& CrLf = st.CrLf;
    if (!requireAccess(ctx, a.family ? Operation::FamilyCardStatus : Operation::StudentCardStatus))
        return;
    if (st.folders.CurrentYear == PracticeYear) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Practice Year Problem"),
            QStringLiteral("The practice year does not have the Automatic Credit Card Payment "
                           "operation."),
            Icon::None, Buttons::OK});
        return;
    }
    const QString path = CardFilePath(st);
    const CardOnFile found = FindCardOnFile(path, kindOf(a), a.number);
    // Stops here because carrying on would present an unreadable file as an account without a
    // card.
    if (!found.readOk) {
        ReportFileProblem(ctx, QStringLiteral("read"), path, found.error);
        return;
    }
    const QString stored = found.position > 0 ? found.card.clearNumber() : QString();
    QString noData;
    if (found.position > 0) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Credit Card Status - ") + a.name,
            QStringLiteral("Credit Card Number: ") + MaskedCardNumber(stored) + CrLf + CrLf +
                QStringLiteral("Expiration Date: ") + found.card.Expiry + CrLf + CrLf +
                QStringLiteral("Card Holder: ") + found.card.Holder.trimmed() + CrLf + CrLf +
                QStringLiteral("Automatic Monthly Payment = ") +
                (a.onAccpl ? QStringLiteral("Yes") : QStringLiteral("No")),
            Icon::None, Buttons::OK});
        // Offered only to a student who has a card but is not on the list. Yes sets the mark and
        // ends; No goes on to the change, keep or remove question. Families go straight to that
        // question.
        if (!a.onAccpl && !a.family &&
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("ACCPL"),
                QStringLiteral("Do you want to place this account on the ACCPL?"),
                Icon::Question, Buttons::YesNo}) == Answer::Yes) {
            if (a.setAccplMark(true))
                OperationCompleteMessage(ctx);
            return;
        }
    } else {
        noData = a.family ? QStringLiteral("There is NO Credit Card Data for this Family.")
                          : a.name + QStringLiteral(" has NO Credit Card Data.");
    }

    const QString question =
        a.family ? QStringLiteral("Click Yes to enter/edit Credit Card Information.") + CrLf + CrLf +
                       QStringLiteral("Click No to leave Credit Card Information as it is.") +
                       CrLf + CrLf +
                       QStringLiteral("Click Cancel to remove all Credit Card Information") +
                       (noData.isEmpty() ? QString() : CrLf + CrLf + noData)
                 : QStringLiteral("Click Yes to CHANGE Credit Card Information.") + CrLf + CrLf +
                       QStringLiteral("Click No to KEEP Credit Card Information as it is.") + CrLf +
                       CrLf + QStringLiteral("Click Cancel to REMOVE Credit Card Information.") +
                       CrLf + CrLf + noData + CrLf + CrLf +
                       QStringLiteral("      CHANGE               KEEP                REMOVE");
    // Cancel removes the card: Escape and the close box keep it, as No does.
    const Answer choice =
        ctx.dialogs().message(MessageSpec{QStringLiteral("Credit Card Status"), question,
                                          Icon::Question, Buttons::YesNoCancel, 1, false, Answer::No});
    if (choice == Answer::No)
        return;
    QString error;
    if (choice == Answer::Cancel) {
        // Removing asks once more whenever there is a card or a mark to remove.
        if ((found.position > 0 || a.onAccpl) &&
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("Remove Credit Card Information"),
                QStringLiteral("Brelvano is about to remove the Credit Card Information of ") +
                    a.name + QStringLiteral(".") + CrLf + CrLf +
                    QStringLiteral("Are you certain that you want to remove it?"),
                Icon::Exclamation, Buttons::YesNo, 2, true}) != Answer::Yes)
            return;
        // The card goes first: if the file cannot be written, the account keeps its mark as well.
        if (!RemoveCardsOnFile(path, kindOf(a), a.number, &error)) {
            ReportFileProblem(ctx, QStringLiteral("write"), path, error);
            return;
        }
        if (a.setAccplMark(false))
            OperationCompleteMessage(ctx);
        return;
    }

    // The stored number is offered only in masked form; ReadCardNumberAnswer turns an untouched
    // mask back into the real number.
    const auto numberAnswer = askCardData(
        ctx, QStringLiteral("Enter the Credit Card Number for ") + a.name + QStringLiteral("."),
        stored.trimmed().isEmpty() ? QString() : MaskedCardNumber(stored));
    if (!numberAnswer)
        return;
    const CardNumberAnswer number = ReadCardNumberAnswer(*numberAnswer, stored);
    if (number.kind == CardNumberAnswer::Kind::NotDigits) {
        DataEntryProblem(ctx, QStringLiteral("Only numbers are valid for a Credit Card Number."));
        return;
    }
    if (number.kind == CardNumberAnswer::Kind::TooLong) {
        DataEntryProblem(ctx, QStringLiteral("A Credit Card Number has at most 16 digits."));
        return;
    }
    const auto expiry = askCardData(
        ctx,
        QStringLiteral("Enter the Credit Card Expiration Date for ") + a.name +
            QStringLiteral(".") + CrLf + CrLf +
            (a.family ? QStringLiteral("May 2002 would be [05/02].")
                      : QStringLiteral("May 2009 would be [05/09].")),
        found.position > 0 ? found.card.Expiry : QString());
    if (!expiry)
        return;
    if (!IsExpiryAnswer(*expiry)) {
        DataEntryProblem(ctx, QStringLiteral("You did not enter a correct Expiration Date."));
        return;
    }
    const auto holder = askCardData(
        ctx, QStringLiteral("Enter the name of the Credit Card Holder as printed on the Credit Card."),
        found.position > 0 ? found.card.Holder.trimmed() : QString());
    // An empty holder name ends the operation like Cancel, without a message and without saving.
    if (!holder || holder->isEmpty())
        return;
    const bool on =
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Credit Card Status"),
            QStringLiteral(
                "Do you want this account included in your Automatic Credit Card Payment List?"),
            Icon::Question, Buttons::YesNo}) == Answer::Yes;
    // The mark is changed only after the card is saved, so a failed write cannot put an account on
    // the list for a card that was not stored.
    if (!SaveCardOnFile(path, kindOf(a), a.number, number.number, *expiry, *holder, &error)) {
        ReportFileProblem(ctx, QStringLiteral("write"), path, error);
        return;
    }
    // Applies either answer: No also takes off an account that was on the list.
    a.setAccplMark(on);
}

// The text states that the account is on the list without testing onAccpl, so the caller must have
// established that.
void RemoveFromAccpl(AppContext& ctx, const CardAccount& a) {
    const QString& CrLf = ctx.state.CrLf;
    if (!requireAccess(ctx, a.family ? Operation::FamilyRemoveFromAccpl
                                     : Operation::StudentRemoveFromAccpl))
        return;
    const QString who = a.family ? QStringLiteral("family") : QStringLiteral("student");
    if (ctx.dialogs().message(MessageSpec{
            QStringLiteral("Remove from ACCPL"),
            QStringLiteral("This ") + who +
                QStringLiteral(" is currently on the Automatic Credit Card Payment List.") + CrLf +
                CrLf + QStringLiteral("To remove the ") + who +
                QStringLiteral(" from that list, click the Yes button below.") + CrLf + CrLf +
                QStringLiteral("If you do not want to remove this ") + who +
                QStringLiteral(" from that list, click the No button below."),
            Icon::Question, Buttons::YesNo}) != Answer::Yes)
        return;
    // Yes deletes the card and clears the mark, No only clears the mark, and Cancel changes
    // nothing.
    const Answer cards = ctx.dialogs().message(MessageSpec{
        QStringLiteral("Automatic Credit Card Payment List"),
        QStringLiteral("Do you also want to remove all credit card information for this account?") +
            CrLf + CrLf +
            QStringLiteral("If you do, then click the Yes button below.  Brelvano will delete the "
                           "account from the list AND delete all credit card information") +
            CrLf + CrLf +
            QStringLiteral("If you only want to remove the account from the list, but NOT delete "
                           "credit card information, click the No button.") +
            CrLf + CrLf + QStringLiteral("To abort this entire operation, click the Cancel button."),
        Icon::Question, Buttons::YesNoCancel});
    if (cards == Answer::Cancel)
        return;
    if (cards == Answer::Yes) {
        const QString path = CardFilePath(ctx.state);
        QString error;
        // A failed deletion ends here with the mark still set, so the operation can be repeated.
        if (!RemoveCardsOnFile(path, kindOf(a), a.number, &error)) {
            ReportFileProblem(ctx, QStringLiteral("write"), path, error);
            return;
        }
    }
    if (a.setAccplMark(false))
        OperationCompleteMessage(ctx);
}

} // namespace bv
