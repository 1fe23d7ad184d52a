/*
 * Builds tab-separated card charge lines and appends them to a day's batch file and to a copy that
 * hides the card number. Every write goes through the caller's Posting, batch first and copy
 * second, and a failure is returned so the caller can stop. A single payment enters at
 * WriteCardPayment, which reads the card and the account, appends the charge and sets the upload
 * reminder. A bulk run can write the heading once and then use the AppendCardCharge overload that
 * takes the files already found. The folder's access is tightened around the writes, except in
 * that overload.
 */
#include "income/cardbatch.h"

#include "core/data/postingjournal.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"
#include "income/eft.h"

#include <QFileInfo>
#include <QStringList>

namespace bv {

using platform::Buttons;
using platform::Icon;

namespace {

// Each field is cleaned before joining, so the only TABs in the line are the separators; the
// conversion to code page 1252 comes last, on the whole line.
QByteArray tabLine(const QStringList& fields) {
    QStringList out;
    for (const QString& f : fields)
        out << OneLineField(f);
    return legacy::toCp1252(out.join(QLatin1Char('\t')) + QStringLiteral("\r\n"));
}

// Thousands are grouped and two decimals always written: 1234.5 becomes "1,234.50".
QString amountText(Currency amount) {
    return legacy::formatNumber(amount, QStringLiteral("##,##0.00"));
}

} // namespace

CardBatchFiles CardBatchFilesOfDay(const ProgramState& state, const QDate& day) {
    return CardBatchFilesIn(state.folders.CardTransactionsFolder, day);
}

// The date is written month, day, two-digit year: 3 January 2001 gives "PdSPScc010301.txt" and
// "CopyPdSPScc010301.txt".
CardBatchFiles CardBatchFilesIn(const QString& folder, const QDate& day) {
    const QString d = legacy::formatDate(day, QStringLiteral("mmddyy"));
    return {resolveCase(folder, QStringLiteral("PdSPScc") + d + QStringLiteral(".txt")),
            resolveCase(folder, QStringLiteral("CopyPdSPScc") + d + QStringLiteral(".txt"))};
}

void TightenCardFiles(const ProgramState& state) {
    TightenFolderToOwner(state.folders.CardTransactionsFolder);
}

QByteArray CardBatchHeading() {
    return tabLine(
        {QStringLiteral("!BATCH"), QStringLiteral("authtype"), QStringLiteral("card-amount"),
         QStringLiteral("card-name"), QStringLiteral("card-address1"), QStringLiteral("card-city"),
         QStringLiteral("card-state"), QStringLiteral("card-zip"), QStringLiteral("card-number"),
         QStringLiteral("card-exp"), QStringLiteral("card-cvv")});
}

// The masked form writes sixteen "x" whatever the number's length, so not even its last digits
// reach the copy. The expiry is padded or cut to exactly five characters. Fields must stay in the
// order of CardBatchHeading.
QByteArray CardBatchLine(const CardCharge& c, bool masked) {
    return tabLine({QStringLiteral("auth"), QStringLiteral("authpostauth"), amountText(c.amount),
                    c.holder.trimmed(), c.address.trimmed(), c.city.trimmed(), c.state.trimmed(),
                    c.postalCode.trimmed(),
                    masked ? QString(16, QLatin1Char('x')) : c.clearNumber.trimmed(),
                    c.expiry.leftJustified(5, QLatin1Char(' '), true)});
}

// Writes the heading even when the files already hold lines, so each bulk run on the same day
// starts with its own.
bool AppendCardHeading(AppContext& ctx, Posting& posting, const QDate& day) {
    const CardBatchFiles files = CardBatchFilesOfDay(ctx.state, day);
    TightenCardFiles(ctx.state);
    const bool ok = posting.append(files.batch, 1, CardBatchHeading()) > 0 &&
                    posting.append(files.copy, 1, CardBatchHeading()) > 0;
    // Repeated because the appends may just have created the files.
    TightenCardFiles(ctx.state);
    return ok;
}

bool AppendCardCharge(AppContext& ctx, Posting& posting, const QDate& day, const CardCharge& charge,
                      bool headingFirst) {
    const CardBatchFiles files = CardBatchFilesOfDay(ctx.state, day);
    TightenCardFiles(ctx.state);
    // The size of the batch file alone decides for both files, so they get the heading together; a
    // missing file has size 0 and counts as empty. Heading and charge then go out in one append.
    const QByteArray heading =
        headingFirst && QFileInfo(files.batch).size() == 0 ? CardBatchHeading() : QByteArray();
    const bool ok = posting.append(files.batch, 1, heading + CardBatchLine(charge, false)) > 0 &&
                    posting.append(files.copy, 1, heading + CardBatchLine(charge, true)) > 0;
    TightenCardFiles(ctx.state); // the files the lines made
    return ok;
}

// The copy is attempted only after the batch line was accepted; false means the caller has to give
// up the posting.
bool AppendCardCharge(Posting& posting, const CardBatchFiles& files, const CardCharge& charge) {
    return posting.append(files.batch, 1, CardBatchLine(charge, false)) > 0 &&
           posting.append(files.copy, 1, CardBatchLine(charge, true)) > 0;
}

// Looks at the first digit only, so it is broader than CardBrandOf: a number starting "34" gets
// method 6 here but brand Other there, and "65" gets method 2 but also Other.
int16_t CardMethodOf(const QString& clearNumber) {
    const QString n = clearNumber.trimmed();
    if (n.startsWith(QLatin1Char('4')))
        return 0;
    if (n.startsWith(QLatin1Char('5')))
        return 1;
    if (n.startsWith(QLatin1Char('6')))
        return 2;
    if (n.startsWith(QLatin1Char('3')))
        return 6;
    return -1;
}

CardBrand CardBrandOf(const QString& clearNumber) {
    const QString n = clearNumber.trimmed();
    if (n.startsWith(QLatin1Char('4')))
        return CardBrand::Visa;
    if (n.startsWith(QLatin1Char('5')))
        return CardBrand::MasterCard;
    if (n.startsWith(QLatin1String("37")))
        return CardBrand::AmericanExpress;
    if (n.startsWith(QLatin1String("6011")))
        return CardBrand::Discover;
    return CardBrand::Other;
}

bool WriteCardPayment(AppContext& ctx, Posting& posting, const QString& cardFile, int payerRecord,
                      Currency amount, const QDate& day) {
    ProgramState& st = ctx.state;
    RecordFile cards(cardFile, CreditCardOnFile::Length);
    // Stays empty when the file cannot be opened as well as when the record cannot be read, so one
    // check below reports both.
    std::optional<QByteArray> bytes;
    if (cards.openReadOnly())
        bytes = cards.read(payerRecord);
    if (!bytes)
        return posting.fail(QStringLiteral("read record %1 of").arg(payerRecord), cardFile,
                            cards.errorString());
    const CreditCardOnFile card = CreditCardOnFile::decode(*bytes);
    // The address as the account's record holds it now.
    std::optional<CardCharge> charge;
    // Generic because student and family files hold different record types. A null file leaves the
    // record empty and ends in the same failure as an unreadable one; the decltype only names the
    // type and does not call through the pointer.
    auto fromRecord = [&](auto* file, int position) {
        decltype(file->get(position)) record;
        if (file)
            record = file->get(position);
        if (record)
            charge = CardChargeFor(card, *record, amount);
        else
            posting.fail(QStringLiteral("read record %1 of").arg(position),
                         file ? file->path() : QString(), file ? file->errorString() : QString());
    };
    // Any caller code other than "S" is taken as a family.
    if (st.handOver.CallerCode == QLatin1String("S"))
        fromRecord(st.files.StudentFile.get(), st.student.CurrentStudentRecord);
    else
        fromRecord(st.files.FamilyFile.get(), st.family.CurrentFamilyRecord);
    // The lambda has already reported the failure to the posting.
    if (!charge)
        return false;
    // The reminder is set only once both files have taken the charge.
    return AppendCardCharge(ctx, posting, day, *charge, true) &&
           SetUploadReminder(ctx, posting, day);
}

void CardAppendedNotice(AppContext& ctx, Currency amount) {
    ctx.dialogs().message(
        QStringLiteral("CC Operation Done"),
        QStringLiteral("This CC Payment for ") + amountText(amount) +
            QStringLiteral(" has been appended to the\r\n") +
            legacy::formatDate(ctx.clock().today(), QStringLiteral("mm/dd/yyyy")) +
            QStringLiteral(" SPS CC Transaction File."),
        Icon::None, Buttons::OK);
}

} // namespace bv
