#include "core/files/wholerecords.h"

#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/creditcardonfile.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/memorecord.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/reminderrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"

#include <QFile>
#include <QRegularExpression>

namespace bv {

QString RecordBytesDamage(const QByteArray& bytes, const RecordShape& shape) {
    const qsizetype rest = bytes.size() % shape.length;
    if (rest != 0)
        return QStringLiteral("it ends with %1 bytes that are not a whole %2 record")
            .arg(rest)
            .arg(shape.kind);
    if (!shape.notARecordAt)
        return QString();
    for (qsizetype at = 0; at < bytes.size(); at += shape.length) {
        if (shape.notARecordAt(QByteArray::fromRawData(bytes.constData() + at, shape.length)) >= 0)
            return QStringLiteral("its record %1 holds bytes that are not a %2 record")
                .arg(at / shape.length + 1)
                .arg(shape.kind);
    }
    return QString();
}

QString RecordFileDamage(const QString& path, const RecordShape& shape) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QString();
    const QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QString();
    return RecordBytesDamage(all, shape);
}

RecordShape StudentFileShape() {
    return {StudentRecord::Length, QStringLiteral("student"), &StudentRecord::unstorableDateAt};
}

RecordShape FamilyFileShape() {
    return {FamilyRecord::Length, QStringLiteral("family"), &FamilyRecord::unstorableDateAt};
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
    } named[] = {
        {"CLASS.DAT", ClassRecord::Length, "class"},
        {"TRANS.DAT", TransactionRecord::Length, "income transaction"},
        {"ATTEND.DAT", AttendanceRecord::Length, "attendance"},
        {"2811.DAT", CreditCardOnFile::Length, "card"},
        {"PERFORMS.DAT", PerformanceLabel::Length, "performance"},
        {"EFTREC.DAT", EftAccount::Length, "EFT account"},
        {"STRD2.DAT", EMailAddressRecord::Length, "e-mail address"},
        {"FMRD2.DAT", EMailAddressRecord::Length, "e-mail address"},
        {"SMEMO.DAT", MemoRecord::Length, "memo"},
        {"FMEMO.DAT", MemoRecord::Length, "memo"},
        {"REMINDER.DAT", ReminderRecord::Length, "reminder"},
        {"NONSTUDS.DAT", NonStudRecord::Length, "names file"},
    };
    for (const auto& n : named) {
        if (name == QLatin1String(n.name))
            return RecordShape{n.length, QLatin1String(n.kind)};
    }
    static const QRegularExpression ledger(QStringLiteral("^(ST|FM)[0-9]+\\.DAT$"));
    if (ledger.match(name).hasMatch())
        return RecordShape{AccountLedgerEntry::Length, QStringLiteral("ledger")};
    static const QRegularExpression dances(QStringLiteral("^[0-9]+PERFORM\\.DAT$"));
    if (dances.match(name).hasMatch())
        return RecordShape{DanceRecord::Length, QStringLiteral("dance")};
    return std::nullopt;
}

} // namespace bv
