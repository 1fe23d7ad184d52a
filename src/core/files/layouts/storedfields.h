#pragma once

#include "core/files/layouts/transactionrecord.h"
#include "core/files/recordcodec.h"

// Where fields stand in a stored record, for passes over a whole file that read
// or change a few of them in place instead of decoding every record.
namespace bv {

struct StudentAt {
    static constexpr int BirthDate = 157;
    static constexpr int Age = 165; // 2 bytes of text
    static constexpr int Tuition = 169;
};

struct FamilyAt {
    static constexpr int Tuition = 162;
    static constexpr int Misc = 170; // 60 bytes of text
    static constexpr int MemberClasses = 230;
    static constexpr int Members = 248; // slots 0..6
    static constexpr int ClassMinutes = 458;
};

struct ClassAt {
    static constexpr int Enrolled = 68;
    static constexpr int ClassData = 70; // 10 bytes of text
    static constexpr int Minutes = ClassData + 1; // 3 bytes of text
    static constexpr int Amount = ClassData + 4;  // 5 bytes of text
};

struct LedgerEntryAt {
    static constexpr int EntryDate = 0;
    static constexpr int Category = 8;
    static constexpr int Amount = 10;
    static constexpr int Description = 18; // 16 bytes of text
};

// The fields before the apportioning slots, in old and new records alike.
struct TransactionAt {
    static constexpr int TransDate = 0;
    static constexpr int AccountRef = 8;
    static constexpr int Reference = 10; // 16 bytes of text
    static constexpr int TotalPaid = 26;
    static constexpr int Category = 34;
    static constexpr int Amount = 36;
    static constexpr int Tax = 44;
    static constexpr int Memo = 52; // 12 bytes of text
    static constexpr int Method = 64;
};

// A transaction read where it stands in a block of whole records: the numbers a
// pass needs, with no text decoded; record() decodes all of it.
class StoredTransaction {
public:
    StoredTransaction(const QByteArray& block, int offset) : b_(block), at_(offset) {}

    double transDate() const { return codec::getF64(b_, at_ + TransactionAt::TransDate); }
    int16_t accountRef() const { return codec::getI16(b_, at_ + TransactionAt::AccountRef); }
    Currency totalPaid() const { return codec::getCurrency(b_, at_ + TransactionAt::TotalPaid); }
    int16_t category() const { return codec::getI16(b_, at_ + TransactionAt::Category); }
    Currency amount() const { return codec::getCurrency(b_, at_ + TransactionAt::Amount); }
    Currency tax() const { return codec::getCurrency(b_, at_ + TransactionAt::Tax); }
    int16_t method() const { return codec::getI16(b_, at_ + TransactionAt::Method); }
    TransactionRecord record() const {
        return TransactionRecord::decode(
            QByteArray::fromRawData(b_.constData() + at_, TransactionRecord::Length));
    }

private:
    const QByteArray& b_;
    int at_;
};

} // namespace bv
