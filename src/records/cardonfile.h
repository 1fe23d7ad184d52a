#pragma once

#include "core/files/layouts/creditcardonfile.h"
#include "core/appcontext.h"

#include <QString>
#include <functional>

// The card on file of a student or family account (2811.dat of the year and
// location) and its automatic-payment mark. The file holds card numbers: it is
// kept readable by the owner only, and no number leaves these routines except
// to the account's own status box, masked.
namespace bv {

QString CardFilePath(const ProgramState& state);

struct CardOnFile {
    bool readOk = true; // false: the file could not be made or read; error says why
    QString error;
    int position = 0; // the account's first record; 0 = none
    CreditCardOnFile card;
};
// The first record of kind ("S" or "F") and number. A missing file is made
// empty; an existing one is tightened to the owner.
CardOnFile FindCardOnFile(const QString& path, const QString& kind, int number);

// The account's card written over its first record, or after the last record
// when it has none, and flushed. The number is given in clear and stored scrambled.
bool SaveCardOnFile(const QString& path, const QString& kind, int number,
                    const QString& clearNumber, const QString& expiry, const QString& holder,
                    QString* error = nullptr);
// Every record of the account taken out; the file is replaced whole, no copy kept.
bool RemoveCardsOnFile(const QString& path, const QString& kind, int number,
                       QString* error = nullptr);

// All digits of a stored number but the last four shown as "*".
QString MaskedCardNumber(const QString& clearNumber);

// A card number answer: at most 16 characters, each a digit; an answer left
// as the masked form offered keeps the stored number.
struct CardNumberAnswer {
    enum class Kind { Number, NotDigits, TooLong } kind = Kind::Number;
    QString number; // trailing blanks removed
};
CardNumberAnswer ReadCardNumberAnswer(const QString& answer, const QString& storedClear);
// Exactly five characters holding "/".
bool IsExpiryAnswer(const QString& answer);

// The account flags with character index (0-based) set to "1" or "0"; every
// other character as it was.
QString WithFlagCharacter(const QString& flags, int index, bool on);
// The account flags with the automatic-payment mark (the first character) set.
QString WithAccplMark(const QString& flags, bool on);

// The account of a record window whose card status is shown and edited.
struct CardAccount {
    bool family = false;
    int number = 0;
    QString name; // first name first, trailing blanks removed
    bool onAccpl = false;
    // Sets or clears the mark in the account's record, writes it and shows it
    // again; false when the record could not be written.
    std::function<bool(bool on)> setAccplMark;
};

// "Credit Card Status - Edit": shows the card on file (its number masked),
// then changes, keeps or removes it. The card file is written before the mark;
// a card file that cannot be read or written is reported and nothing after it runs.
void EditCardStatus(AppContext& ctx, const CardAccount& account);
// The click on the "ACCPL" panel: takes the account off the list, and on
// request its card records too (those first).
void RemoveFromAccpl(AppContext& ctx, const CardAccount& account);

} // namespace bv
