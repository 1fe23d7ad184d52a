#include "core/conversions.h"

namespace bv {

Flow ConvertVersion8Files(AppContext& ctx) {
    (void)ctx;
    return Flow::Continue;
}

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
    r.Classes.fill(0);
    for (size_t i = 0; i < old.Classes.size(); ++i)
        r.Classes[i] = old.Classes[i];
    r.Measurements = old.Measurements;
    r.Flags = old.Flags.left(4);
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
    r.Spare = old.Spare.leftJustified(6, QLatin1Char(' '), true) + QString(70, QLatin1Char('*'));
    return r;
}

namespace {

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

} // namespace bv
