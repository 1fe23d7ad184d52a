/*
 * Finds, writes and removes one account's pair of e-mail addresses in a file of fixed-length
 * records, matched by the number inside the record. SaveEMailAddresses checks the input and then
 * calls writeAddresses or removeAddresses. Both search the file again first, so the position they
 * use does not come from an earlier reading. Errors travel up as text, and SaveEMailAddresses
 * reports them.
 */
#include "records/emailaddresses.h"

#include "core/files/fileproblem.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/recordfile.h"
#include "core/files/wholerecords.h"
#include "core/messages.h"
#include "core/settings.h"

#include <QFileInfo>

namespace bv {

using platform::Buttons;
using platform::Icon;
using platform::MessageSpec;

QString EMailAddressesPath(const ProgramState& state, bool family) {
    return InDataRoot(state, family ? QStringLiteral("FmRD2.dat") : QStringLiteral("StRD2.dat"));
}

EMailAddressesOnFile FindEMailAddresses(const QString& path, int number) {
    EMailAddressesOnFile out;
    const auto all = ReadAllRecordsMade(path, EMailAddressRecord::Length, &out.error);
    if (!all) {
        // A failed read must stay distinct from an account that is not on file, since both leave
        // position at 0. Taken as "not on file", it would make writeAddresses append a record.
        out.readOk = false;
        return out;
    }
    for (int i = 0; i < all->size(); ++i) {
        const EMailAddressRecord r = EMailAddressRecord::decode(all->at(i));
        if (r.Number == number) {
            // Positions count from 1 while the list counts from 0, which leaves 0 free to mean
            // none: a match at index 0 gives position 1. The first match ends the search, so a
            // later record with the same number is not seen.
            out.position = i + 1;
            out.address1 = r.Address1.trimmed();
            out.address2 = r.Address2.trimmed();
            break;
        }
    }
    return out;
}

namespace {

bool isPracticeYear(const ProgramState& st) {
    return st.folders.CurrentYear == PracticeYear;
}

bool writeAddresses(const QString& path, const EMailAccount& account, const QString& address1,
                    const QString& address2, QString* error) {
    const EMailAddressesOnFile found = FindEMailAddresses(path, account.number);
    if (!found.readOk) {
        *error = found.error;
        return false;
    }
    EMailAddressRecord r;
    // The record stores the number in 16 bits, so account numbers have to stay within 32767 to be
    // found again.
    r.Number = static_cast<int16_t>(account.number);
    r.Address1 = address1.trimmed();
    r.Address2 = address2.trimmed();
    RecordFile f(path, EMailAddressRecord::Length);
    // An account already on file is overwritten in place, which keeps it to one record; position 0
    // appends instead. If the open fails, neither is tried.
    const bool ok = f.open(false) && (found.position > 0 ? f.write(found.position, r.encode())
                                                         : f.append(r.encode()) > 0);
    if (!ok)
        *error = f.errorString();
    return ok;
}

bool removeAddresses(const QString& path, const EMailAccount& account, QString* error) {
    const EMailAddressesOnFile found = FindEMailAddresses(path, account.number);
    if (!found.readOk) {
        *error = found.error;
        return false;
    }
    const QString copy = account.family ? QStringLiteral("CopyOfFmRd2.DAT")
                                        : QStringLiteral("CopyOfStRd2.DAT");
    // The test tells which records stay: all but the one at the found position. The search has to
    // succeed first, because the position is the only thing that singles out the account's record.
    return RemoveRecords(
        path, EMailAddressRecord::Length,
        [&](int n, const QByteArray&) { return n != found.position; }, error, true, copy);
}

} // namespace

bool SaveEMailAddresses(AppContext& ctx, const EMailAccount& account, const QString& address1,
                        const QString& address2, const std::function<void(bool)>& setPanel) {
    ProgramState& st = ctx.state;
    const QString& CrLf = st.CrLf;
    if (isPracticeYear(st)) {
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Practice Year Information"),
            QStringLiteral(
                "Students in the Practice Year (0000-00) do not have E-Mail Addresses."),
            Icon::Information, Buttons::OK});
        return false;
    }
    const QString a1 = address1.trimmed();
    const QString a2 = address2.trimmed();
    // setPanel may be an empty function, and calling one would throw, hence the test before each
    // call.
    if (!a1.isEmpty() && setPanel)
        setPanel(true);
    // Both texts are trimmed by now, so an address 1 of blanks alone counts as empty and is
    // refused beside a filled address 2.
    if (a1.isEmpty() && !a2.isEmpty()) {
        if (setPanel)
            setPanel(false);
        ctx.dialogs().message(MessageSpec{
            QStringLiteral("Problem"),
            QStringLiteral("You must have an entry in Address 1 if you are going to have an "
                           "entry in Address 2.") +
                CrLf + CrLf +
                (account.family
                     ? QStringLiteral("The Address 1 is the Main E-Mail Address for each "
                                      "student/family.  The Address 2 is the Secondary Address "
                                      "(the Carbon Copy).")
                     : QStringLiteral("The Address 1 is the Main E-Mail Address for each "
                                      "student/family.  The Address 2 is the Secondary Address "
                                      "- the Carbon Copy.")),
            Icon::Critical, Buttons::OK});
        return false;
    }
    const QString path = EMailAddressesPath(st, account.family);
    QString error;
    // Address 2 alone has already returned, so an empty address 1 here means both are empty and
    // the account is to be taken out.
    if (!a1.isEmpty()) {
        if (!writeAddresses(path, account, a1, a2, &error)) {
            ReportFileProblem(ctx, QStringLiteral("write"), path, error);
            return false;
        }
    } else {
        // The notice offers only OK: it announces the removal and gives no way to stop it.
        if (account.family)
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("E-Mail Addresses F") + QString::number(account.number) +
                    QLatin1Char(' ') + account.familyName.trimmed(),
                QStringLiteral("You have no E-Mail Address entries.  Brelvano will not include ") +
                    account.name + QStringLiteral(" in the E-Mail Address List."),
                Icon::None, Buttons::OK});
        else
            ctx.dialogs().message(MessageSpec{
                QStringLiteral("E-Mail Addresses for ") + account.name,
                QStringLiteral("You have no E-Mail Address entries.  Brelvano will delete ") +
                    account.name + QStringLiteral(" from the E-Mail Address List."),
                Icon::None, Buttons::OK});
        if (setPanel)
            setPanel(false);
        if (!removeAddresses(path, account, &error)) {
            ReportFileProblem(ctx, QStringLiteral("write"), path, error);
            return false;
        }
    }
    // Reached only when the write or the removal reported success; the failures have returned
    // above.
    OperationCompleteMessage(ctx);
    return true;
}

} // namespace bv
