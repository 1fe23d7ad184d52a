#include "core/conversions.h"

#include "core/files/paths.h"
#include "core/files/textfiles.h"

#include <QFile>
#include <QFileInfo>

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

namespace {

bool readWhole(const QString& path, QByteArray& data, QString* error) {
    QFile f(path);
    if (!f.exists()) {
        data.clear();
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = path + ": " + f.errorString();
        return false;
    }
    data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = path + ": " + f.errorString();
        return false;
    }
    return true;
}

bool badLength(const QString& path, QString* error) {
    if (error)
        *error = path + ": not a whole number of records";
    return false;
}

} // namespace

bool ConvertStudentAndTransactionFiles(const QString& folder, QString* error) {
    const QString transPath = resolveCase(folder, "TRANS.DAT");
    const QString transOldPath = resolveCase(folder, "TRANSOld.DAT");
    QByteArray oldTrans;
    if (!QFileInfo::exists(transOldPath)) {
        if (!readWhole(transPath, oldTrans, error) ||
            !replaceFileAtomically(transOldPath, oldTrans, false, error))
            return false;
    } else if (!readWhole(transOldPath, oldTrans, error)) {
        return false;
    }
    QByteArray newTrans;
    if (!ConvertOldTransactionFile(oldTrans, newTrans))
        return badLength(transOldPath, error);

    const QString studentPath = resolveCase(folder, "STUDENT.DAT");
    QByteArray oldStudents, newStudents;
    if (!readWhole(studentPath, oldStudents, error))
        return false;
    if (!ConvertOldStudentFile(oldStudents, newStudents))
        return badLength(studentPath, error);

    return replaceFileAtomically(transPath, newTrans, false, error) &&
           replaceFileAtomically(resolveCase(folder, "STUDENTS.DAT"), newStudents, false, error);
}

int ConvertNamesFileData(const QString& dataRoot, QString* error) {
    const QString oldPath = resolvePath(dataRoot, "NonStud/NonStud.Dat");
    QByteArray oldBytes, newBytes;
    if (!readWhole(oldPath, oldBytes, error))
        return -1;
    if (!ConvertOldNamesFile(oldBytes, newBytes)) {
        badLength(oldPath, error);
        return -1;
    }
    if (!replaceFileAtomically(resolvePath(dataRoot, "NonStud/NonStuds.Dat"), newBytes, false, error))
        return -1;
    return int(oldBytes.size() / OldNonStudRecord::Length);
}

bool ConvertOldEMailAddresses(const QByteArray& registrationBytes, QByteArray& out) {
    constexpr int length = RegistrationDateRecord::Length;
    if (registrationBytes.size() % length != 0)
        return false;
    QByteArray result;
    for (qsizetype at = 0; at < registrationBytes.size(); at += length) {
        const auto old = RegistrationDateRecord::decode(registrationBytes.mid(at, length));
        if (!old.OldEMail.contains(QLatin1Char('@')))
            continue;
        EMailAddressRecord r;
        r.Number = old.Number;
        r.Address1 = old.OldEMail.trimmed();
        result += r.encode();
    }
    out = result;
    return true;
}

bool ConvertEMailAddressFiles(const QString& dataRoot, QString* error) {
    struct Pair {
        const char* from;
        const char* to;
        bool onlyWhenEmpty;
    };
    for (const Pair& p : {Pair{"StRD.dat", "StRD2.dat", false}, Pair{"FmRD.dat", "FmRD2.dat", true}}) {
        const QString to = resolveCase(dataRoot, p.to);
        if (p.onlyWhenEmpty && QFileInfo(to).size() > 0)
            continue;
        const QString from = resolveCase(dataRoot, p.from);
        QByteArray oldBytes, newBytes;
        if (!readWhole(from, oldBytes, error))
            return false;
        if (!ConvertOldEMailAddresses(oldBytes, newBytes))
            return badLength(from, error);
        if (!replaceFileAtomically(to, newBytes, false, error))
            return false;
    }
    return true;
}

QString ConvertedYearLine(const QString& year, int location) {
    return year + " Studio " + QString::number(location);
}

bool IsConvertedYearLogged(const QString& dataRoot, const QString& line) {
    auto reader = LegacyTextReader::fromFile(resolveCase(dataRoot, "Converted Years.txt"));
    if (!reader)
        return false;
    while (!reader->atEnd()) {
        if (reader->field() == line)
            return true;
    }
    return false;
}

bool LogConvertedYear(const QString& dataRoot, const QString& line, QString* error) {
    const QString path = resolveCase(dataRoot, "Converted Years.txt");
    LegacyTextWriter w;
    if (QFileInfo(path).size() < 2) {
        w.writeFields({QString("List of Version 7.3 Converted Years")});
        w.writeFields({QString()});
    }
    w.writeFields({line});
    return w.append(path, error);
}

} // namespace bv
