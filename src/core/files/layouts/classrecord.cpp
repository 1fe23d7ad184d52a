/*
 * Converts the 80-byte class record to and from its fields, and packs and unpacks the
 * ten-character ClassData, in which several values share one field. decode collects keptBytes from
 * the seven typed text fields and encode hands them back at the same offsets and widths, so the
 * two lists must change together. The accessors cut ClassData by position: in "X04545.00" followed
 * by the comment character, "045" is the minutes and "45.00" the amount.
 */
#include "core/files/layouts/classrecord.h"

#include "core/files/layouts/storedfields.h"
#include "core/files/recordcodec.h"

namespace bv {

using namespace codec;

ClassRecord ClassRecord::decode(const QByteArray& b) {
    ClassRecord r;
    r.Number = getTypedText(b, 0, 4, &r.keptBytes);
    r.Day = getTypedText(b, 4, 4, &r.keptBytes);
    r.Time = getTypedText(b, 8, 14, &r.keptBytes);
    r.Description = getTypedText(b, 22, 14, &r.keptBytes);
    r.Teacher = getTypedText(b, 36, 18, &r.keptBytes);
    r.Studio = getTypedText(b, 54, 9, &r.keptBytes);
    r.SortKey = getTypedText(b, 63, 5, &r.keptBytes);
    r.Enrolled = getI16(b, ClassAt::Enrolled);
    r.ClassData = getText(b, ClassAt::ClassData, 10);
    return r;
}

QByteArray ClassRecord::encode() const {
    QByteArray b = blankRecord(Length);
    putTypedText(b, 0, 4, Number, keptBytes);
    putTypedText(b, 4, 4, Day, keptBytes);
    putTypedText(b, 8, 14, Time, keptBytes);
    putTypedText(b, 22, 14, Description, keptBytes);
    putTypedText(b, 36, 18, Teacher, keptBytes);
    putTypedText(b, 54, 9, Studio, keptBytes);
    putTypedText(b, 63, 5, SortKey, keptBytes);
    putI16(b, ClassAt::Enrolled, Enrolled);
    putText(b, ClassAt::ClassData, 10, ClassData);
    return b;
}

int ClassRecord::minutes() const {
    return static_cast<int>(legacy::roundHalfEven(legacy::Val(ClassData.mid(1, 3))));
}

Currency ClassRecord::amount() const {
    return Currency::fromLeadingNumber(ClassData.mid(4, 5));
}

int ClassRecord::commentIndex() const {
    // Shorter data has no tenth character to take a code from, so it counts as no comment.
    if (ClassData.size() < 10)
        return 0;
    return static_cast<uint8_t>(legacy::toCp1252(ClassData.mid(9, 1)).at(0));
}

void ClassRecord::setCommentIndex(int index) {
    // Short data is padded first so that the code lands in position 10. Only the low byte is kept:
    // 256 is stored as 0.
    ClassData = legacy::padTo(ClassData, 10).left(9) +
                legacy::fromCp1252(QByteArray(1, static_cast<char>(index & 0xFF)));
}

QString ClassRecord::makeClassData(bool closed, int minutes, Currency amount, int commentIndex) {
    QString data = closed ? QStringLiteral("X") : QString(QChar(0));
    // Held to three characters so that the amount starts at position 5: 45 gives "045".
    data += legacy::formatNumber(static_cast<double>(minutes), QStringLiteral("000")).left(3);
    data += legacy::padTo(legacy::formatNumber(amount, QStringLiteral("0.00")), 5);
    data += legacy::fromCp1252(QByteArray(1, static_cast<char>(commentIndex & 0xFF)));
    return data;
}

} // namespace bv
