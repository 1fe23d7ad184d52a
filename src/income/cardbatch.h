#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/values/currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

// The day's card batch file for the card processor and its masked copy, in
// "CC Transactions" of the year and location. The clear card number goes into
// the batch file only; the copy and everything a person reads show it masked.
namespace bv {

class Posting;

struct CardBatchFiles {
    QString batch; // "PdSPScc" + mmddyy + ".txt"
    QString copy;  // "CopyPdSPScc" + mmddyy + ".txt"
};
CardBatchFiles CardBatchFilesOfDay(const ProgramState& state, const QDate& day);
// The same in a "CC Transactions" folder given.
CardBatchFiles CardBatchFilesIn(const QString& folder, const QDate& day);

// The "CC Transactions" folder (created when missing) owner-only, its files too.
void TightenCardFiles(const ProgramState& state);

// One charge to a card on file.
struct CardCharge {
    Currency amount;
    QString holder;  // from the card record
    QString address; // the account's record: address, city, state, postal code
    QString city;
    QString state;
    QString postalCode;
    QString clearNumber;
    QString expiry; // as stored, "mm/yy"
};

// The lines, each ended by CR LF, fields separated by one TAB; a TAB, CR or
// LF inside a field becomes a blank, so every line keeps its columns.
QByteArray CardBatchHeading();
QByteArray CardBatchLine(const CardCharge& charge, bool masked);

// Appends the charge's lines to the batch file and the copy through the
// posting, each whole or not at all. headingFirst: the heading line goes
// before it into both files when the batch file is empty (the payment
// window's rule).
bool AppendCardCharge(AppContext& ctx, Posting& posting, const QDate& day, const CardCharge& charge,
                      bool headingFirst);
// The same into the day's files found once, already made owner-only (a run
// over many accounts, which tightens them again at its end).
bool AppendCardCharge(Posting& posting, const CardBatchFiles& files, const CardCharge& charge);
// The heading line appended to both files (the start of every bulk run).
bool AppendCardHeading(AppContext& ctx, Posting& posting, const QDate& day);

// The payment method a card number's first digit chooses: "4" Visa 0, "5"
// MasterCard 1, "6" Discover 2, "3" American Express 6; -1 for any other.
int16_t CardMethodOf(const QString& clearNumber);

// The kind a bulk run totals a card under: "4", "5", "37", "6011".
enum class CardBrand { Visa, MasterCard, AmericanExpress, Discover, Other };
CardBrand CardBrandOf(const QString& clearNumber);

// The charge for a card of the account whose address fields are given.
template <class AccountRecord>
CardCharge CardChargeFor(const CreditCardOnFile& card, const AccountRecord& account,
                         Currency amount) {
    CardCharge c;
    c.amount = amount;
    c.holder = card.Holder;
    c.address = account.Address;
    c.city = account.City;
    c.state = account.State;
    c.postalCode = account.PostalCode;
    c.clearNumber = card.clearNumber();
    c.expiry = card.Expiry;
    return c;
}

// The payment window's charge: the card at record payerRecord of the card
// file and the shown account's address read again from its record; the lines
// appended (heading first into an empty file) and the upload reminder set,
// all through the payment's posting. The caller shows CardAppendedNotice once
// the posting committed. False when it failed (the posting is undone).
bool WriteCardPayment(AppContext& ctx, Posting& posting, const QString& cardFile, int payerRecord,
                      Currency amount, const QDate& day);
void CardAppendedNotice(AppContext& ctx, Currency amount);

} // namespace bv
