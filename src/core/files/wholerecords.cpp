#include "core/files/wholerecords.h"

#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/backuplogrecord.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/memorecord.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/registrationdaterecord.h"
#include "core/files/layouts/reminderrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"

#include "core/files/datafileopener.h"
#include "core/files/layouts/storedfields.h"
#include "core/values/legacy.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace bv {

namespace {

QString article(const QString& kind) {
    static const QString vowels = QStringLiteral("aeiouAEIOU");
    return !kind.isEmpty() && vowels.contains(kind.front()) ? QStringLiteral("an ")
                                                            : QStringLiteral("a ");
}

QString cutDamage(qint64 rest, const QString& kind) {
    return QStringLiteral("it ends with %1 bytes that are not a whole %2 record").arg(rest).arg(kind);
}

bool allZeros(const char* at, int length) {
    for (int i = 0; i < length; ++i) {
        if (at[i] != 0)
            return false;
    }
    return true;
}

} // namespace

bool NotARecord(const char* record, const RecordShape& shape) {
    // A real record has a byte other than zero near its start: the zero
    // test costs a byte or two of each.
    return (!shape.zerosAreARecord && allZeros(record, shape.length)) ||
           (shape.notARecordAt &&
            shape.notARecordAt(QByteArray::fromRawData(record, shape.length)) >= 0);
}

QString RecordBytesDamage(const QByteArray& bytes, const RecordShape& shape, int firstRecord) {
    const qsizetype rest = bytes.size() % shape.length;
    if (rest != 0)
        return cutDamage(rest, shape.kind);
    for (qsizetype at = 0; at < bytes.size(); at += shape.length) {
        if (NotARecord(bytes.constData() + at, shape))
            return QStringLiteral("its record %1 holds bytes that are not %2%3 record")
                .arg(at / shape.length + firstRecord)
                .arg(article(shape.kind), shape.kind);
    }
    return QString();
}

QString RecordFileDamage(const QString& path, const RecordShape& shape) {
    return RecordFileDamage(path, shape, nullptr);
}

QString RecordFileDamage(const QString& path, const RecordShape& shape, QByteArray* bytesRead) {
    std::optional<QByteArray> read = ReadDataFileBytes(path);
    if (!read)
        return QString();
    QByteArray& all = *read;
    QString damage = RecordBytesDamage(all, shape);
    if (bytesRead)
        *bytesRead = std::move(all);
    return damage;
}

QString DamageRefusal(const QString& path, const QString& damage) {
    return QFileInfo(path).fileName() + QStringLiteral(" is damaged (") + damage +
           QStringLiteral("); put it back from your backup");
}

bool IsDamageRefusal(const QString& reason) {
    return reason.contains(QLatin1String(" is damaged (")) &&
           reason.endsWith(QLatin1String("); put it back from your backup"));
}

std::optional<RecordShape> RecordShapeFor(const QString& path, int recordLength) {
    auto shape = RecordShapeOf(QFileInfo(path).fileName());
    if (!shape || (recordLength > 0 && shape->length != recordLength))
        return std::nullopt;
    return shape;
}

QString RecordBytesRefusal(const QString& path, const QByteArray& bytes, int recordLength,
                           int firstRecord) {
    const auto shape = RecordShapeFor(path, recordLength);
    if (!shape)
        return QString();
    const QString damage = RecordBytesDamage(bytes, *shape, firstRecord);
    return damage.isEmpty() ? QString() : DamageRefusal(path, damage);
}

QString RecordLengthRefusal(const QString& path, qint64 size, int recordLength) {
    const auto shape = RecordShapeFor(path, recordLength);
    if (!shape || size <= 0 || size % shape->length == 0)
        return QString();
    return DamageRefusal(path, cutDamage(size % shape->length, shape->kind));
}

QString RecordFileRefusal(const QString& path, int recordLength) {
    if (QString refusal = DataFileRefusal(path); !refusal.isEmpty())
        return refusal;
    const auto shape = RecordShapeFor(path, recordLength);
    if (!shape)
        return QString();
    recordLength = shape->length;
    if (!QFileInfo::exists(path))
        return QString();
    // One that cannot be read is not known to be whole: the reason it can not.
    QFile f(path);
    QString reason;
    if (!OpenDataFile(f, QIODevice::ReadOnly | QIODevice::Unbuffered, &reason))
        return reason;
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return f.errorString();
    return RecordBytesRefusal(path, all, recordLength);
}

namespace {

// No payment, charge or tax comes near a billion: an amount beyond it was
// never posted.
constexpr int64_t PostedAmountLimit = int64_t{1000000000} * Currency::Scale;

bool postable(Currency amount) {
    return amount.raw() >= -PostedAmountLimit && amount.raw() <= PostedAmountLimit;
}

// The text fields of a class (number to sort key) hold what the class
// window typed. Its length is a number of minutes the window stores: never
// below 0, which the window refuses (a deleted or mended class holds "000").
// Its amount holds only what a number is written with; one too large to show
// is the class window's own to mend.
int notAClassAt(const QByteArray& record) {
    if (const int at = codec::controlByteAt(record, 0, ClassAt::Enrolled); at >= 0)
        return at;
    bool minus = false;
    for (int i = ClassAt::Minutes; i < ClassAt::Minutes + 3; ++i) {
        const char c = record[i];
        if (!(c >= '0' && c <= '9') && c != ' ' && c != '-' && c != '.')
            return i;
        minus = minus || c == '-';
    }
    if (minus && legacy::Val(QString::fromLatin1(record.constData() + ClassAt::Minutes, 3)) < 0)
        return ClassAt::Minutes;
    for (int i = ClassAt::Amount; i < ClassAt::Amount + 5; ++i) {
        const char c = record[i];
        if (!(c >= '0' && c <= '9') && c != ' ' && c != '-' && c != '.' && c != '+' && c != 'E' &&
            c != 'e')
            return i;
    }
    return -1;
}

// A transaction's date is not judged: one with no date is whole, and the
// reports leave it out and say so; nor is its category (the reports name
// one outside 0 to 30). Its spare bytes are what a converted year had there.
int notATransactionAt(const QByteArray& record) {
    using T = TransactionAt;
    for (const int at : {T::TotalPaid, T::Amount, T::Tax}) {
        if (!postable(codec::getCurrency(record, at)))
            return at;
    }
    for (int slot = 0; slot < TransactionRecord::ApportionSlots; ++slot) {
        const int at = 66 + 2 * TransactionRecord::ApportionSlots + 8 * slot;
        if (!postable(codec::getCurrency(record, at)))
            return at;
    }
    if (const int at = codec::controlByteAt(record, T::Reference, 16); at >= 0)
        return at;
    return codec::controlByteAt(record, T::Memo, 12);
}

// A ledger entry is dated, in a category of 1 to 20 (the ledger window shows
// 0 as none), and its amount (a charge, an adjustment or a balance carried
// into the year) is postable.
int notALedgerEntryAt(const QByteArray& entry) {
    using L = LedgerEntryAt;
    if (!legacy::isStorableDayNumber(codec::getF64(entry, L::EntryDate)))
        return L::EntryDate;
    const int16_t category = codec::getI16(entry, L::Category);
    if (category < 0 || category > 20)
        return L::Category;
    if (!postable(codec::getCurrency(entry, L::Amount)))
        return L::Amount;
    return codec::controlByteAt(entry, L::Description, 16);
}

} // namespace

RecordShape StudentFileShape() {
    return {StudentRecord::Length, QStringLiteral("student"), &StudentRecord::unstorableDateAt};
}

RecordShape FamilyFileShape() {
    return {FamilyRecord::Length, QStringLiteral("family"), &FamilyRecord::unstorableDateAt};
}

RecordShape LedgerFileShape() {
    return {AccountLedgerEntry::Length, QStringLiteral("ledger"), &notALedgerEntryAt};
}

RecordShape BackupLogShape() {
    return {BackupLogRecord::Length, QStringLiteral("backup log"), &BackupLogRecord::notALogAt};
}

std::optional<RecordShape> RecordShapeOf(const QString& fileName) {
    const QString name = fileName.toUpper();
    if (name == QLatin1String("STUDENTS.DAT"))
        return StudentFileShape();
    if (name == QLatin1String("FAMILY.DAT"))
        return FamilyFileShape();
    static const struct {
        const char* name;
        int length;
        const char* kind;
        int (*notARecordAt)(const QByteArray&);
        bool zerosAreARecord;
    } named[] = {
        {"CLASS.DAT", ClassRecord::Length, "class", &notAClassAt, false},
        {"TRANS.DAT", TransactionRecord::Length, "income transaction", &notATransactionAt, false},
        // A class whose attendance was never written reads as zero bytes.
        {"ATTEND.DAT", AttendanceRecord::Length, "attendance", nullptr, true},
        {"2811.DAT", CreditCardOnFile::Length, "card", nullptr, false},
        {"PERFORMS.DAT", PerformanceLabel::Length, "performance", nullptr, false},
        {"EFTREC.DAT", EftAccount::Length, "EFT account", nullptr, false},
        {"STRD2.DAT", EMailAddressRecord::Length, "e-mail address", nullptr, false},
        {"FMRD2.DAT", EMailAddressRecord::Length, "e-mail address", nullptr, false},
        {"SMEMO.DAT", MemoRecord::Length, "memo", nullptr, false},
        {"FMEMO.DAT", MemoRecord::Length, "memo", nullptr, false},
        {"REMINDER.DAT", ReminderRecord::Length, "reminder", nullptr, false},
        {"STRD.DAT", RegistrationDateRecord::Length, "registration date", nullptr, false},
        {"FMRD.DAT", RegistrationDateRecord::Length, "registration date", nullptr, false},
        {"NONSTUDS.DAT", NonStudRecord::Length, "names file", &NonStudRecord::unstorableDateAt,
         false},
    };
    for (const auto& n : named) {
        if (name == QLatin1String(n.name))
            return RecordShape{n.length, QLatin1String(n.kind), n.notARecordAt, n.zerosAreARecord};
    }
    static const QRegularExpression ledger(QStringLiteral("^(ST|FM)[0-9]+\\.DAT$"));
    if (ledger.match(name).hasMatch())
        return LedgerFileShape();
    // "Backup " + the backup's date stamp + ".log", beside its dated folders.
    static const QRegularExpression backupLog(QStringLiteral("^BACKUP .{8}\\.LOG$"));
    if (backupLog.match(name).hasMatch())
        return BackupLogShape();
    static const QRegularExpression dances(QStringLiteral("^[0-9]+PERFORM\\.DAT$"));
    if (dances.match(name).hasMatch())
        return RecordShape{DanceRecord::Length, QStringLiteral("dance")};
    return std::nullopt;
}

} // namespace bv
