#pragma once

#include "core/appcontext.h"
#include "core/values/currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The automatic card payment list (the ACCPL) as a whole: the accounts whose
// card record is in the card file and whose record carries the list mark.
namespace bv {

class PrintSupport;

// "mm/yy": expired when its two-digit year sorts below this year's, or is
// this year and its month is below the current month.
bool CardIsExpired(const QString& expiry, const QDate& today);

struct ExpiryCheck {
    bool ok = true;    // false: a record could not be read or written, or its
                       // account is gone
    QString error;     // then the reason
    QStringList names; // the accounts taken off the list
};
// Every marked account whose card is expired loses its mark (its record
// written back); the card records stay. nameAdded is told each name as it is
// found.
ExpiryCheck CheckCardExpiry(AppContext& ctx, const QString& cardFile, const QDate& today,
                            const std::function<void(const QString&)>& nameAdded = {});

// One line of the list: name (26), " S-"/" F-", number "00000", two blanks,
// the card number right-aligned in 16, the expiry, the holder (30), two
// blanks and the tuition "#,##0.00" in 8.
QString CardListLine(const QString& name, bool family, int number, const QString& cardText,
                     const QString& expiry, const QString& holder, Currency tuition);

struct CardListing {
    QStringList lines;   // the marked accounts, unsorted
    Currency tuition;    // their tuition
    int damaged = 0;     // records unreadable or of an account not on file
    QByteArray readable; // every record whose account is on file, marked or not
};
// The list. A card number shows as "*" but its last four digits, or as
// sixteen zeros; never whole. firstDamaged is called at the first damaged
// record.
CardListing BuildCardListing(AppContext& ctx, const QString& cardFile, bool zeros,
                             const std::function<void()>& firstDamaged = {});
// The printed list (ReportTitle "Automatic Credit Card Payment List"): the
// lines in name order, a page heading on every later page, the count and
// tuition, the notice. The font was chosen before. False when nothing could
// be printed.
bool PrintCardList(AppContext& ctx, PrintSupport& print, const CardListing& listing);
// The card file replaced whole (owner-only) by the readable records. False,
// reported, when it could not be written (the file as before).
bool RepairCardFile(AppContext& ctx, const QString& cardFile, const CardListing& listing);

// Every student (file order) and then every family off the list; the card
// file stays. progress is told each record done. False, reported, when a
// record could not be read or written.
bool RemoveAllFromCardList(AppContext& ctx, const std::function<void(int)>& progress = {});

struct CardClients {
    bool ok = true;
    QString error;
    QStringList items; // name (30), "S-"/"F-" and the number
};
// Every record of the card file, on the list or not.
CardClients ListCardClients(AppContext& ctx, const QString& cardFile);
// The clipboard text: a line break, then the items (in the order given) cut
// to 49 characters, separated by line breaks.
QString CardClientsClipboardText(const QStringList& items, const QString& lineBreak);

} // namespace bv
