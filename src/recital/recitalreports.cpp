/*
 * Turns dances, casts and student names into the text of lists, reports, labels and clipboard
 * copies, working only on its arguments and touching no file. Dances arrive as a list in
 * performance order, so a printed dance number is the list index plus one. For participation,
 * DancesOfStudent collects the positions, HasParticipationProblem tests their spacing, and the
 * participation lines print them.
 */
#include "recital/recitalreports.h"

#include "core/data/lookups.h"
#include "core/values/legacy.h"
#include "recital/recitalfiles.h"

#include <QRegularExpression>

namespace bv::recital {

namespace {

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

// Text longer than the width comes back whole, so a large value pushes its column out rather than
// losing digits.
QString rightAligned(const QString& text, int width) {
    return text.rightJustified(width, QLatin1Char(' '));
}

} // namespace

QStringList AllDancesListLines(const QString& caption, const QList<DanceRecord>& dances) {
    QStringList lines{caption + QLatin1Char(' '), QStringLiteral(" ")};
    for (int d = 1; d <= dances.size(); ++d)
        lines << blanks(5) + QString::number(d) + QLatin1Char(' ') +
                     legacy::padTo(dances[d - 1].DanceName, 25);
    return lines;
}

// An empty search text is contained in every string, so it is turned away first and matches no
// dance.
bool VendorMatches(const DanceRecord& dance, const QString& vendor) {
    return !vendor.isEmpty() &&
           legacy::padTo(dance.CostumeSource, 20).contains(vendor, Qt::CaseSensitive);
}

QStringList VendorListLines(const QString& caption, const QList<DanceRecord>& dances,
                            const QString& vendor) {
    QStringList lines{caption + QLatin1Char(' '), QString(),
                      QStringLiteral("Costume Vendor: ") + vendor, QString()};
    // d counts all dances and not just the matches, so the printed number stays the dance's
    // position in the performance.
    for (int d = 1; d <= dances.size(); ++d) {
        const DanceRecord& dance = dances[d - 1];
        if (!VendorMatches(dance, vendor))
            continue;
        lines << blanks(5) + QString::number(d) + QLatin1Char(' ') +
                     legacy::padTo(dance.DanceName, 25)
              << blanks(7) + legacy::padTo(dance.Costume, 30) << QString();
    }
    return lines;
}

// Slots count from 1 and Cast[0] is not read. A student in two slots of dance 4 gives 4, 4, a
// repeat that HasParticipationProblem relies on.
QList<int> DancesOfStudent(const QList<DanceRecord>& dances, int number) {
    QList<int> out;
    for (int d = 1; d <= dances.size(); ++d) {
        for (int slot = 1; slot <= MaxCast; ++slot) {
            if (dances[d - 1].Cast[std::size_t(slot)] == number)
                out << d;
        }
    }
    return out;
}

// The positions must be ascending, which makes comparing neighbours enough. With a gap of 3,
// dances 4 and 7 are a problem (4 + 3 >= 7, only 5 and 6 lie between), while 4 and 8 are not.
bool HasParticipationProblem(const QList<int>& dances, int gap) {
    for (int i = 1; i < dances.size(); ++i) {
        if (dances[i - 1] + gap >= dances[i])
            return true;
    }
    return false;
}

QString DanceNumbersText(const QList<int>& dances) {
    QString out;
    for (int d : dances)
        out += rightAligned(QString::number(d), 4);
    return out;
}

QString ParticipationLine(const QString& storedName, const QList<int>& dances, int cut) {
    return legacy::padTo(storedName, cut) + DanceNumbersText(dances);
}

QString ParticipationClipboardLine(const QString& storedName, const QList<int>& dances) {
    QString out = legacy::padTo(storedName, 30) + QLatin1Char('\t');
    for (int d : dances)
        out += QStringLiteral("  # ") + QString::number(d);
    return out;
}

QString ProblemListClosingLine(int gap) {
    if (gap == 3)
        return QStringLiteral("These students have less than three numbers between their dances.");
    return QStringLiteral("These students have less than ") + QString::number(gap) +
           QStringLiteral(" numbers between their dances.");
}

QString FamilyLine(int number, const QString& name) {
    return rightAligned(QString::number(number), 5) + QLatin1Char(' ') + legacy::padTo(name, 30);
}

// The starred and the blank prefix are both five characters wide, which keeps the member numbers
// in one column.
QString FamilyMemberLine(bool inPerformance, int number, const QString& storedName) {
    return (inPerformance ? QStringLiteral("    *") : blanks(5)) +
           rightAligned(QString::number(number), 5) + QLatin1Char(' ') +
           FirstNameFirst(storedName.trimmed());
}

Currency CostumeCost(const QString& costume) {
    // Only the ten characters after the "$" are looked at. An amount without comma groups, or one
    // that parseAmount turns down, falls through to the plain leading number.
    const int dollar = int(costume.indexOf(QLatin1Char('$')));
    if (dollar < 0)
        return Currency{};
    const QString after = costume.mid(dollar + 1, 10);
    // "$1,250.00" is a cost of 1,250.00, as a money box reads it, not 1.
    static const QRegularExpression grouped(QStringLiteral("^\\s*\\d{1,3}(,\\d{3})+(\\.\\d*)?"));
    const QRegularExpressionMatch m = grouped.match(after);
    if (m.hasMatch()) {
        if (const auto whole = Currency::parseAmount(m.captured(0)))
            return *whole;
    }
    return Currency::fromLeadingNumber(after);
}

QString CostumeCostLine(int position, const QString& danceName, Currency cost) {
    return QStringLiteral("  Dance ") + QString::number(position) + QLatin1Char(' ') +
           legacy::padTo(danceName, 18) + QLatin1Char(' ') +
           rightAligned(legacy::formatNumber(cost, QStringLiteral("$#,##0.00")), 7);
}

QString CrLines(const QStringList& lines) {
    QString out;
    for (const QString& l : lines)
        out += l + QLatin1Char('\r');
    return out;
}

QString DanceClipboardText(const QString& caption, int position, const DanceRecord& dance,
                           const QList<StudentRecord>& cast) {
    QString classes = QStringLiteral("Class(es)");
    // Class slots count from 1 and unused ones are skipped. Classes 3 and 12 give "Class(es): 3 :
    // 12 ".
    for (int i = 1; i < DanceRecord::ClassSlots; ++i) {
        if (dance.Classes[std::size_t(i)] > 0)
            classes += QStringLiteral(": ") + QString::number(dance.Classes[std::size_t(i)]) +
                       QLatin1Char(' ');
    }
    QStringList lines{caption,
                      QStringLiteral("Dance ") + QString::number(position) + QLatin1Char(' ') +
                          dance.DanceName,
                      QStringLiteral(" "),
                      classes,
                      QStringLiteral("Costume: ") + legacy::padTo(dance.Costume, 30) +
                          QStringLiteral("Costume Source: ") +
                          legacy::padTo(dance.CostumeSource, 20),
                      QStringLiteral("Music: ") + legacy::padTo(dance.Music, 25),
                      QStringLiteral("Comments: ") + legacy::padTo(dance.Comments, 70),
                      QStringLiteral(" ")};
    for (const StudentRecord& s : cast)
        lines << DisplayName(s.Name, 24);
    return CrLines(lines);
}

// A line of 20 in a width of 40 starts at 20 / 2 + 1 = 11; one of 21 gives 10.5, which rounds to
// 10. A line longer than the width would start at zero or below and is held at 1.
int TicketColumn(int length, int width) {
    return std::max(1, int(legacy::roundHalfEven((width - length) / 2.0 + 1)));
}

// The offsets follow CastLine's layout: character 0 is a blank, 1 to 30 the name and 31 onward the
// number part. The label thus keeps 15 name characters, and 14 characters hold " 00012 F-00003" in
// full.
QStringList DancerLabelLines(const QString& castLine, const QString& performanceText,
                             int position, const QString& danceName) {
    return {castLine.left(16).trimmed() + castLine.mid(31, 14), performanceText,
            QString::number(position) + QLatin1Char(' ') + legacy::padTo(danceName, 25)};
}

// With "Performance-2 Spring" the dash is at 11, so kind 2 starts at 14 with "Spring" and the
// other kinds at 13, on the blank before it.
QString LabelPerformanceText(const QString& caption, int labelKind) {
    const int length = labelKind == 2 ? 28 : 40;
    const int dash = int(caption.indexOf(QLatin1Char('-')));
    // A caption without "-" is a label as typed at its creation: all of it is
    // the performance.
    if (dash < 0)
        return caption.left(length);
    const int skip = labelKind == 2 ? 3 : 2;
    return caption.mid(dash + skip, length);
}

} // namespace bv::recital
