/*
 * Works with the card file and with the list mark in the flags of student and family records. The
 * expiry check, the client list and the listing pair each card record with its account through
 * accountOf, after filesOpen has filled the number tables. The first two stop at an account they
 * cannot find, while the listing counts it as damaged and goes on. One CardListing serves both
 * PrintCardList and RepairCardFile, so it carries the printable lines beside the raw records to
 * keep.
 */
#include "receivables/cardlist.h"

#include "core/data/familylookup.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/files/fileproblem.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/listprinting.h"
#include "core/printsupport.h"
#include "core/values/legacy.h"
#include "income/categories.h"
#include "records/cardonfile.h"
#include "records/studentfields.h"

#include <QFile>

namespace bv {

namespace {

// The account of a card record, read into a record of its own: its position
// (0 when it is not on file; the lookup's message was shown), name, flags
// and tuition.
struct CardAccountRecord {
    int position = 0;
    // Stays true when no read was tried, so callers must test position as well.
    bool readOk = true;
    QString name;
    QString flags;
    Currency tuition;
};

// Position 0 returns before the read and leaves name, flags and tuition at their defaults.
template <typename File> void readAccount(File& file, int position, CardAccountRecord& a) {
    a.position = position;
    if (position == 0)
        return;
    const auto r = file.get(position);
    a.readOk = r.has_value();
    if (r) {
        a.name = r->Name;
        a.flags = r->Flags;
        a.tuition = r->Tuition;
    }
}

CardAccountRecord accountOf(AppContext& ctx, const CreditCardOnFile& card) {
    ProgramState& st = ctx.state;
    CardAccountRecord a;
    // A side effect: each call overwrites the shared selected number, so a walk can leave another
    // account selected than before.
    st.handOver.SelectedNumber = card.AccountNumber;
    // Any kind other than "F" is looked up as a student.
    if (card.Kind == QLatin1String("F"))
        readAccount(*st.files.FamilyFile, FmRecordNum(ctx, card.AccountNumber), a);
    else
        readAccount(*st.files.StudentFile, StRecordNum(ctx, card.AccountNumber), a);
    return a;
}

QString notOnFile(const CreditCardOnFile& card) {
    return (card.Kind == QLatin1String("F") ? QStringLiteral("Family ")
                                            : QStringLiteral("Student ")) +
           QString::number(card.AccountNumber) + QStringLiteral(" is not on file");
}

bool filesOpen(ProgramState& st) {
    if (!st.files.StudentFile || !st.files.FamilyFile)
        return false;
    // The number tables are filled before any lookup by account number, which is why the walk and
    // the listing call this first.
    LoadStudentNumbers(st);
    BuildFamilyNumbers(st);
    return true;
}

QList<QByteArray> cardRecords(const QString& cardFile) {
    KeepOwnerOnly(cardFile);
    return RecordFile::readAll(cardFile, CreditCardOnFile::Length);
}

// Each card record with its account, in file order. Stops, false with the
// reason, when the files are not open, at the first account not on file, or
// when visit fails (it sets the reason).
bool walkCardAccounts(
    AppContext& ctx, const QString& cardFile, QString& error,
    const std::function<bool(const CreditCardOnFile&, const CardAccountRecord&)>& visit) {
    if (!filesOpen(ctx.state))
        return false;
    for (const QByteArray& bytes : cardRecords(cardFile)) {
        const CreditCardOnFile card = CreditCardOnFile::decode(bytes);
        const CardAccountRecord a = accountOf(ctx, card);
        // A record that was found but could not be read stops the walk just like an account not on
        // file, and with the same message.
        if (a.position == 0 || !a.readOk) {
            error = notOnFile(card);
            return false;
        }
        if (!visit(card, a))
            return false;
    }
    return true;
}

} // namespace

bool CardIsExpired(const QString& expiry, const QDate& today) {
    // Years are compared as two-digit text. In March 2025 yy is "25": "12/24" is expired by its
    // year, "02/25" because 2 is below 3, and "03/25" still holds for the whole month. An empty
    // expiry sorts below every year and so counts as expired.
    const QString yy = QString::number(today.year() % 100).rightJustified(2, QLatin1Char('0'));
    const QString year = expiry.right(2);
    if (year < yy)
        return true;
    return year == yy && legacy::Val(expiry) < today.month();
}

ExpiryCheck CheckCardExpiry(AppContext& ctx, const QString& cardFile, const QDate& today,
                            const std::function<void(const QString&)>& nameAdded) {
    ProgramState& st = ctx.state;
    ExpiryCheck out;
    out.ok = walkCardAccounts(
        ctx, cardFile, out.error, [&](const CreditCardOnFile& card, const CardAccountRecord& a) {
            // An account without the mark is passed over, so one with two expired cards is named
            // once: the walk reads its record afresh for the second card and finds the mark gone.
            if (!OnAutomaticCardList(a.flags) || !CardIsExpired(card.Expiry, today))
                return true;
            // Reads the whole record again, since CardAccountRecord holds only a few fields of it,
            // and changes nothing but the flags before writing it back.
            auto clearMark = [&](auto& file) {
                auto r = file.get(a.position);
                if (r)
                    r->Flags = WithAccplMark(r->Flags, false);
                if (!r || !file.put(a.position, *r)) {
                    out.error = file.errorString();
                    return false;
                }
                return true;
            };
            if (!(card.Kind == QLatin1String("F") ? clearMark(*st.files.FamilyFile)
                                                  : clearMark(*st.files.StudentFile)))
                return false;
            // Reached only after a successful write, so names holds just the accounts that did
            // lose their mark, even when a later one fails.
            const QString name = legacy::rtrim(a.name);
            out.names << name;
            if (nameAdded)
                nameAdded(name);
            return true;
        });
    return out;
}

QString CardListLine(const QString& name, bool family, int number, const QString& cardText,
                     const QString& expiry, const QString& holder, Currency tuition) {
    // Number 42 of a student becomes " S-00042". The tuition is filled up but never cut: 10,000.00
    // has nine characters and makes its line one longer.
    return legacy::padTo(name, 26) + (family ? QStringLiteral(" F-") : QStringLiteral(" S-")) +
           QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')) + QStringLiteral("  ") +
           cardText.trimmed().rightJustified(16) + QLatin1Char(' ') + legacy::padTo(expiry, 5) +
           QLatin1Char(' ') + legacy::padTo(holder, 30) + QStringLiteral("  ") +
           legacy::formatNumber(tuition, QStringLiteral("#,##0.00")).rightJustified(8);
}

CardListing BuildCardListing(AppContext& ctx, const QString& cardFile, bool zeros,
                             const std::function<void()>& firstDamaged) {
    CardListing out;
    if (!filesOpen(ctx.state))
        return out;
    QString refused;
    // A file that cannot be opened for a reason other than a refusal yields no bytes here, and so
    // an empty listing.
    const QByteArray all = [&] {
        KeepOwnerOnly(cardFile);
        QFile f(cardFile);
        return OpenDataFile(f, QIODevice::ReadOnly, &refused) ? f.readAll() : QByteArray();
    }();
    // What is no plain file is neither listed nor repaired (which would write it).
    if (IsDataFileRefusal(refused)) {
        ReportFileProblem(ctx, QStringLiteral("read"), cardFile, refused);
        return out;
    }
    // Counts every damaged record but calls back only when the count was still 0.
    auto damaged = [&] {
        if (out.damaged++ == 0 && firstDamaged)
            firstDamaged();
    };
    // A piece shorter than a record at the end is damaged too.
    for (qsizetype at = 0; at < all.size(); at += CreditCardOnFile::Length) {
        const QByteArray bytes = all.mid(at, CreditCardOnFile::Length);
        if (bytes.size() < CreditCardOnFile::Length) {
            damaged();
            break;
        }
        const CreditCardOnFile card = CreditCardOnFile::decode(bytes);
        const CardAccountRecord a = accountOf(ctx, card);
        if (a.position == 0 || !a.readOk) {
            damaged();
            continue;
        }
        // Kept before the mark is tested, and as the bytes read rather than encoded again, so a
        // repair also preserves unmarked accounts and changes nothing inside a record.
        out.readable += bytes;
        if (!OnAutomaticCardList(a.flags))
            continue;
        // With zeros set the clear card number is not even asked for.
        out.lines << CardListLine(a.name, card.Kind == QLatin1String("F"), card.AccountNumber,
                                  zeros ? QString(16, QLatin1Char('0'))
                                        : MaskedCardNumber(card.clearNumber()),
                                  card.Expiry, card.Holder, a.tuition);
        out.tuition += a.tuition;
    }
    return out;
}

bool PrintCardList(AppContext& ctx, PrintSupport& print, const CardListing& listing) {
    auto& p = ctx.state.print;
    p.ReportTitle = QStringLiteral("Automatic Credit Card Payment List");
    p.ColumnHeading.clear(); // later pages repeat the heading this list does not have
    QStringList lines = listing.lines;
    // Each line begins with the name, so sorting whole lines gives name order. Under equal names
    // the families come first, as "F" sorts before "S", and then the lower number.
    lines.sort();
    const QString totals = QStringLiteral("Total Accounts Printed = ") +
                           QString::number(lines.size()) +
                           QStringLiteral("     Total Tuition Amount = ") +
                           CurrencyText(listing.tuition);
    platform::PrintCanvas* c = print.StartPrintJob(p.ReportTitle);
    if (!c)
        return false;
    print.UsePrintFont();
    // The totals line is fitted together with the list because it prints at the same column.
    FitColumnsToPage(*c, {{p.HorizontalAdjust + 5, lines + QStringList{totals}}});
    ListPrintout pages(ctx, print);
    for (const QString& line : lines) {
        // Taken before the line is printed: BreakAfterLine is given the room as it stood then, so
        // this must stay above the print.
        const double room = pages.RoomLeft();
        c->setCurrentX(print.columnX(p.HorizontalAdjust + 5));
        c->print(line);
        pages.BreakAfterLine(room, 3, QString());
    }
    c->newLine();
    c->setCurrentX(print.columnX(p.HorizontalAdjust + 5));
    c->print(totals);
    c->newLine();
    c->setFontName(QStringLiteral("Ariel"));
    c->setBold(true);
    const QString notice = QStringLiteral("       This document contains sensitive Credit Card "
                                          "data.  You are required to safeguard this information!");
    FitTextToPage(*c, {notice});
    c->print(notice);
    c->setBold(false);
    return print.EndPrintJob();
}

bool RepairCardFile(AppContext& ctx, const QString& cardFile, const CardListing& listing) {
    QString error;
    // Writes exactly the readable bytes, so the listing must come from a full read of this same
    // file. An empty listing leaves an empty card file.
    if (!replaceFileAtomically(cardFile, listing.readable, true, &error)) {
        ReportFileProblem(ctx, QStringLiteral("replace"), cardFile, error);
        return false;
    }
    return true;
}

bool RemoveAllFromCardList(AppContext& ctx, const std::function<void(int)>& progress) {
    ProgramState& st = ctx.state;
    if (!st.files.StudentFile || !st.files.FamilyFile)
        return false;
    // Shared by both passes, so progress runs on: after 300 students the first family is reported
    // as 301.
    int done = 0;
    auto clear = [&](auto& file) {
        const int count = file.count();
        for (int n = 1; n <= count; ++n) {
            auto r = file.get(n);
            if (!r) {
                ReportFileProblem(ctx, QStringLiteral("read record %1 of").arg(n), file.path(),
                                  file.errorString());
                return false;
            }
            // Only marked records are written back; the others are read and counted for progress.
            if (OnAutomaticCardList(r->Flags)) {
                r->Flags = WithAccplMark(r->Flags, false);
                if (!file.put(n, *r)) {
                    ReportFileProblem(ctx, QStringLiteral("write record %1 of").arg(n), file.path(),
                                      file.errorString());
                    return false;
                }
            }
            if (progress)
                progress(++done);
        }
        return true;
    };
    // Families are not touched when the student pass fails. Marks cleared up to that point stay
    // cleared, and a new call just passes over those records.
    return clear(*st.files.StudentFile) && clear(*st.files.FamilyFile);
}

CardClients ListCardClients(AppContext& ctx, const QString& cardFile) {
    CardClients out;
    // On failure the items gathered so far stay in the result, so callers must look at ok before
    // taking the list as complete.
    out.ok = walkCardAccounts(
        ctx, cardFile, out.error, [&](const CreditCardOnFile& card, const CardAccountRecord& a) {
            // The number is not filled with zeros as in CardListLine: student 42 shows as "S-42".
            out.items << legacy::padTo(a.name, 30) +
                             (card.Kind == QLatin1String("F") ? QStringLiteral("F-")
                                                              : QStringLiteral("S-")) +
                             QString::number(card.AccountNumber);
            return true;
        });
    return out;
}

QString CardClientsClipboardText(const QStringList& items, const QString& lineBreak) {
    QStringList cut;
    for (const QString& item : items)
        cut << item.left(49);
    // An empty list still gives one line break.
    return lineBreak + cut.join(lineBreak);
}

} // namespace bv
