/*
 * Keeps the recital data of a folder (the performances, one dance file for each performance, a
 * temporary student list, the ticket lines) and builds the text documents about the dances.
 * Performances and dances are addressed by their record position, counted from 1. Single records
 * are changed in place, while removing or moving a dance rewrites the whole dance file through a
 * temporary one, so that DanceNumber follows the position. The document builders work only on the
 * records handed to them and return bytes, which WriteRecitalDocument can then store. No state is
 * held between calls: each reader or writer opens the file it needs.
 */
#include "recital/recitalfiles.h"

#include "core/data/lookups.h"
#include "core/files/datafileopener.h"
#include "core/files/filesync.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/values/legacy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace bv::recital {

namespace {

const QString RecitalDocuments = QStringLiteral("Recital Documents");

QString number(int n) {
    return QString::number(n);
}

// A text file built by the column rule of the printed reports.
class ColumnText {
public:
    // Columns count from 1. When the line already reaches into the wanted column it is ended
    // first, so going back to a smaller column starts a new line. A line of exactly 4 characters
    // still takes text at column 5; one of 5 characters does not.
    void at(int column, const QString& text) {
        column = std::max(column, 1);
        if (line_.size() > column - 1)
            endLine();
        line_ += QString(column - 1 - line_.size(), QLatin1Char(' '));
        line_ += text;
    }
    void put(const QString& text) { line_ += text; }
    void endLine() {
        out_ += legacy::toCp1252(line_);
        out_ += "\r\n";
        line_.clear();
    }
    // Without a final line end.
    QByteArray bytes() const { return out_ + legacy::toCp1252(line_); }

private:
    QByteArray out_;
    QString line_;
};

QString padded(const QString& field, int width) {
    return legacy::padTo(field, width);
}

// Class numbers as a number list writes them: " 3  12 ".
QString classList(const DanceRecord& dance) {
    QString out;
    // Slot 0 is not used. Empty slots are left out, so the numbers close up and a dance without
    // classes gives an empty text.
    for (int i = 1; i < DanceRecord::ClassSlots; ++i) {
        const int c = dance.Classes[i];
        if (c > 0)
            out += QLatin1Char(' ') + number(c) + QLatin1Char(' ');
    }
    return out;
}

QString danceTitle(const DanceRecord& dance) {
    return number(dance.DanceNumber) + QLatin1Char(' ') + padded(dance.DanceName, 25);
}

// Two columns, at 5 and 47. A costume of 30 characters ends the left part at 4 + 9 + 30 = 43, so
// the source still fits on the same line. The second line end at the bottom leaves a blank line
// before the names or the table that follow.
void danceBlock(ColumnText& t, const DanceRecord& dance) {
    t.at(5, QStringLiteral("Class(es):") + classList(dance));
    t.at(47, QStringLiteral("Music: ") + padded(dance.Music, 25));
    t.endLine();
    t.at(5, QStringLiteral("Costume: ") + padded(dance.Costume, 30));
    t.at(47, QStringLiteral("Costume Source: ") + padded(dance.CostumeSource, 20));
    t.endLine();
    t.at(5, QStringLiteral("Comments: ") + padded(dance.Comments, 70));
    t.endLine();
    t.endLine();
}

// Even indexes go to column 5, odd ones to column 47. No line is ended here: the third name asks
// for column 5 while the line is already longer, and at() breaks it. The last line stays open, so
// the caller decides how it ends.
void namesTwoToALine(ColumnText& t, const Cast& cast) {
    for (int i = 0; i < cast.size(); ++i)
        t.at(i % 2 == 0 ? 5 : 47, DisplayName(cast[i].Name, 25));
}

void castHeader(ColumnText& t, const DanceRecord& dance, const QDate& today) {
    t.put(danceTitle(dance) + QStringLiteral(" - ") + legacy::shortDate(today));
    t.endLine();
    t.endLine();
}

void dataFileHeader(ColumnText& t, const QString& caption, const QDate& today) {
    t.at(5, caption);
    t.endLine();
    t.at(5, QStringLiteral("File Created ") + legacy::shortDate(today));
    t.endLine();
    t.endLine();
}

QString danceHeading(const DanceRecord& dance) {
    return QStringLiteral("Dance ") + number(dance.DanceNumber) + QLatin1Char(' ') +
           legacy::rtrim(dance.DanceName);
}

// Writes records to <n>PERFORM.tmp (a leftover replaced), flushes it and
// renames it over the dance file; the dance file is untouched on failure.
bool replaceDanceFile(const QString& folder, int performance, const QList<QByteArray>& records,
                      QString* error) {
    const QString target = DanceFilePath(folder, performance);
    const QString temp = DanceTempPath(folder, performance);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo::exists(temp) && !QFile::remove(temp))
        return fail(QStringLiteral("Could not replace ") + QFileInfo(temp).fileName());
    QFile f(temp);
    if (QString refused; !OpenDataFile(f, QIODevice::WriteOnly | QIODevice::Truncate, &refused))
        return fail(refused);
    for (const auto& r : records) {
        if (f.write(r) != r.size()) {
            // The error text is taken before close(), which resets it.
            const QString why = f.errorString();
            f.close();
            QFile::remove(temp);
            return fail(why);
        }
    }
    QString why;
    // The bytes must be on disk before the rename, or a crash could leave the dance file replaced
    // by an incomplete one. When flush() fails, SyncFile is not called and why is still empty, so
    // the file's own error text is used.
    if (!f.flush() || !SyncFile(f.handle(), temp, true, &why)) {
        if (why.isEmpty())
            why = f.errorString();
        f.close();
        QFile::remove(temp);
        return fail(why);
    }
    f.close();
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) !=
        0) {
        QFile::remove(temp);
        return fail(QStringLiteral("Could not rename ") + QFileInfo(temp).fileName());
    }
    return true;
}

// Works on the encoded record so that the callers can shift whole records about and only touch the
// number; position is the record's new place, counted from 1.
QByteArray withNumber(const QByteArray& record, int position) {
    DanceRecord d = DanceRecord::decode(record);
    d.DanceNumber = int16_t(position);
    return d.encode();
}

} // namespace

QString PerformancesPath(const QString& folder) {
    return resolveCase(folder, QStringLiteral("PERFORMS.DAT"));
}
QString DanceFilePath(const QString& folder, int performance) {
    return resolveCase(folder, number(performance) + QStringLiteral("PERFORM.DAT"));
}
QString DanceTempPath(const QString& folder, int performance) {
    return resolveCase(folder, number(performance) + QStringLiteral("PERFORM.tmp"));
}
QString FamMemInPerfPath(const QString& folder) {
    return resolveCase(folder, QStringLiteral("FamMemInPerf.tmp"));
}
QString TicketPath(const QString& folder) {
    return resolveCase(folder, QStringLiteral("TICKET.DAT"));
}

// 0 also stands for a file that could not be opened; PerformancesProblem gives the reason in that
// case.
int CountPerformances(const QString& folder) {
    RecordFile f(PerformancesPath(folder), PerformanceLabel::Length);
    return f.open() ? f.count() : 0;
}

QString PerformancesProblem(const QString& folder) {
    const QString path = PerformancesPath(folder);
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone. Such a link goes on to the
    // opener instead of passing as a folder that simply has no performances yet, which is no
    // problem and gives an empty text.
    if (!info.exists() && !info.isSymLink())
        return QString();
    // Through the opener: what is no plain file (a named pipe) is not waited on.
    QFile f(path);
    QString why;
    return OpenDataFile(f, QIODevice::ReadWrite, &why) ? QString() : why;
}

std::optional<QString> ReadPerformance(const QString& folder, int performance) {
    TypedRecordFile<PerformanceLabel> f(PerformancesPath(folder));
    if (!f.open())
        return std::nullopt;
    auto p = f.get(performance);
    if (!p)
        return std::nullopt;
    return p->Label;
}

// 0 means the file could not be opened; otherwise the result is what add() returns.
int AppendPerformance(const QString& folder, const QString& label) {
    TypedRecordFile<PerformanceLabel> f(PerformancesPath(folder));
    if (!f.open())
        return 0;
    return f.add(PerformanceLabel{label});
}

// Only an existing performance is rewritten. The range check keeps a wrong number from reaching
// put(), so this call does not lengthen the file.
bool RewritePerformance(const QString& folder, int performance, const QString& label) {
    TypedRecordFile<PerformanceLabel> f(PerformancesPath(folder));
    return f.open() && performance >= 1 && performance <= f.count() &&
           f.put(performance, PerformanceLabel{label});
}

int CountDances(const QString& folder, int performance) {
    if (performance < 1)
        return 0;
    RecordFile f(DanceFilePath(folder, performance), DanceRecord::Length);
    return f.open() ? f.count() : 0;
}

std::optional<DanceRecord> ReadDance(const QString& folder, int performance, int position) {
    if (performance < 1)
        return std::nullopt;
    TypedRecordFile<DanceRecord> f(DanceFilePath(folder, performance));
    if (!f.open())
        return std::nullopt;
    return f.get(position);
}

// One position past the end is allowed and appends: with 12 dances, 13 adds a dance and 14 is
// refused, since it would leave a gap. DanceNumber is stored as the caller set it, not taken from
// the position.
bool WriteDance(const QString& folder, int performance, int position, const DanceRecord& dance) {
    if (performance < 1)
        return false;
    TypedRecordFile<DanceRecord> f(DanceFilePath(folder, performance));
    return f.open() && position >= 1 && position <= f.count() + 1 && f.put(position, dance);
}

// Each kept record is numbered by its place in the new list: taking dance 2 out of three leaves
// the first as 1 and turns the third into 2. Removing the only dance writes an empty file. A
// position out of range changes nothing on disk.
bool RemoveDance(const QString& folder, int performance, int k, QString* error) {
    const QList<QByteArray> all =
        RecordFile::readAll(DanceFilePath(folder, performance), DanceRecord::Length);
    if (k < 1 || k > all.size()) {
        if (error)
            *error = QStringLiteral("There is no dance %1.").arg(k);
        return false;
    }
    QList<QByteArray> out;
    for (int i = 0; i < all.size(); ++i) {
        if (i + 1 != k)
            out.append(withNumber(all[i], int(out.size()) + 1));
    }
    return replaceDanceFile(folder, performance, out, error);
}

// The dance is taken out at k and put back at j, and those between shift by one. Moving 2 to 4
// makes the old 3 and 4 into 2 and 3, so only positions 2 to 4 are renumbered; records outside
// that range keep their bytes. Moving a dance onto itself is refused as an error.
bool MoveDance(const QString& folder, int performance, int k, int j, QString* error) {
    QList<QByteArray> all =
        RecordFile::readAll(DanceFilePath(folder, performance), DanceRecord::Length);
    const int count = int(all.size());
    if (k < 1 || k > count || j < 1 || j > count || j == k) {
        if (error)
            *error = QStringLiteral("A dance cannot be moved from %1 to %2.").arg(k).arg(j);
        return false;
    }
    all.move(k - 1, j - 1);
    const int low = std::min(j, k), high = std::max(j, k);
    for (int i = low; i <= high; ++i)
        all[i - 1] = withNumber(all[i - 1], i);
    return replaceDanceFile(folder, performance, all, error);
}

// One student number to a line, in the order given. The old list is removed before the new one is
// written, so that a failed write does not leave earlier students to be read as the current ones.
bool WriteFamMemInPerf(const QString& folder, const QList<int>& students, QString* error) {
    const QString path = FamMemInPerfPath(folder);
    QFile::remove(path);
    QByteArray out;
    for (int n : students)
        out += QByteArray::number(n) + "\r\n";
    return replaceFileAtomically(path, out, false, error);
}

// A file that cannot be opened gives the same empty list as an empty file. The split leaves a
// carriage return on each line and an empty piece after the last one; trimming and the empty check
// deal with both.
QList<int> ReadFamMemInPerf(const QString& folder) {
    QList<int> out;
    QFile f(FamMemInPerfPath(folder));
    if (!OpenDataFile(f, QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QByteArray t = line.trimmed();
        if (!t.isEmpty())
            out.append(int(legacy::Val(QString::fromLatin1(t))));
    }
    return out;
}

void RemoveFamMemInPerf(const QString& folder) {
    QFile::remove(FamMemInPerfPath(folder));
}

// Six lines are written whatever the list holds: missing ones become empty strings, and those past
// the sixth are dropped. Quotes are doubled before the text is wrapped, so Row "A" is stored as
// "Row ""A""" and ReadTicketLines can turn it back.
QByteArray TicketFileBytes(const QStringList& lines) {
    QByteArray out;
    for (int i = 0; i < 6; ++i) {
        QString text = i < lines.size() ? lines[i] : QString();
        text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out += '"' + legacy::toCp1252(text) + "\"\r\n";
    }
    return out;
}

bool WriteTicketLines(const QString& folder, const QStringList& lines, QString* error) {
    return replaceFileAtomically(TicketPath(folder), TicketFileBytes(lines), false, error);
}

std::optional<QStringList> ReadTicketLines(const QString& folder) {
    QFile f(TicketPath(folder));
    if (!OpenDataFile(f, QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = legacy::fromCp1252(f.readAll());
    // Too short to count as ticket lines. Even six empty strings take 6 * 4 = 24 bytes as
    // TicketFileBytes writes them.
    if (f.size() <= 4)
        return std::nullopt;
    // Six quoted strings; "" inside a string is one quote.
    QStringList lines;
    int pos = 0;
    // Runs six times even when the text ends early; the inner loops then do nothing and the
    // remaining values are empty, so callers can rely on six entries.
    while (lines.size() < 6) {
        // Line ends count as space too, so blank lines before a value are skipped and do not
        // become values of their own.
        while (pos < text.size() && text[pos] != QLatin1Char('"') && text[pos].isSpace())
            ++pos;
        QString value;
        if (pos < text.size() && text[pos] == QLatin1Char('"')) {
            ++pos;
            // Only a lone quote ends the value; commas and line ends inside the quotes belong to
            // it.
            while (pos < text.size()) {
                if (text[pos] == QLatin1Char('"')) {
                    if (pos + 1 < text.size() && text[pos + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                value += text[pos++];
            }
        } else {
            // A value without quotes is accepted as well: it runs to the next comma or line end
            // and loses its outer blanks.
            while (pos < text.size() && text[pos] != QLatin1Char(',') &&
                   text[pos] != QLatin1Char('\r') && text[pos] != QLatin1Char('\n'))
                value += text[pos++];
            value = value.trimmed();
        }
        // The rest of the line after the value.
        while (pos < text.size() && text[pos] != QLatin1Char('\n') && text[pos] != QLatin1Char(','))
            ++pos;
        // Steps over the one comma or line feed that ended the value, so values may be separated
        // by either.
        if (pos < text.size())
            ++pos;
        lines.append(value);
    }
    return lines;
}

QString ClassListText(const DanceRecord& dance) {
    return classList(dance);
}

// The cut applies to the name as stored, before FirstNameFirst rearranges it, so what a long name
// loses is the end of its stored form.
QString DisplayName(const QString& storedName, int cut) {
    return FirstNameFirst(storedName.left(cut).trimmed());
}

// Student 42 of family 7 gives " 00042 F-00007". The family part is left out when the number is 0
// or less. The leading blank separates it from the name that callers put in front.
QString NumberPart(const StudentRecord& student) {
    QString out = QLatin1Char(' ') + legacy::formatNumber(double(student.Number), QStringLiteral("00000"));
    if (student.FamilyNumber > 0)
        out += QStringLiteral(" F-") +
               legacy::formatNumber(double(student.FamilyNumber), QStringLiteral("00000"));
    return out;
}

// Path separators would make the dance name point into another folder, and control characters have
// no place in a file name; each becomes an underscore. "Jack/Jill " gives "Jack_Jill".
QString SafeNamePart(const QString& danceName) {
    QString out = legacy::rtrim(danceName);
    for (QChar& c : out) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    return out;
}

// The word between the two numbers keeps the names apart: performance 1, dance 12 is 1Cast12.txt,
// and performance 11, dance 2 is 11Cast2.txt.
QString CastTextFileName(int p, int d) {
    return number(p) + QStringLiteral("Cast") + number(d) + QStringLiteral(".txt");
}
QString CastCsvFileName(int p, int d) {
    return number(p) + QStringLiteral("Cast") + number(d) + QStringLiteral(".csv");
}
QString AllDancesFileName(int p) {
    return QStringLiteral("Performance ") + number(p) + QStringLiteral(" All Dances.txt");
}
QString OneDanceFileName(int p, int d, const QString& danceName) {
    return QStringLiteral("Performance ") + number(p) + QStringLiteral(" Dance ") + number(d) +
           QLatin1Char(' ') + SafeNamePart(danceName) + QStringLiteral(".txt");
}
QString MeasurementsFileName(int p, int d) {
    return QStringLiteral("Performance ") + number(p) + QStringLiteral(" Dance ") + number(d) +
           QStringLiteral(" Measurements.txt");
}

QByteArray CastTextFile(const DanceRecord& dance, const Cast& cast, const QDate& today) {
    ColumnText t;
    castHeader(t, dance, today);
    for (const auto& s : cast) {
        t.put(DisplayName(s.Name, 24));
        t.endLine();
    }
    return t.bytes();
}

// After the header all names go on one line, each followed by a comma and a blank, the last one
// too. That line is not ended.
QByteArray CastCsvFile(const DanceRecord& dance, const Cast& cast, const QDate& today) {
    ColumnText t;
    castHeader(t, dance, today);
    for (const auto& s : cast)
        t.put(DisplayName(s.Name, 24) + QStringLiteral(", "));
    return t.bytes();
}

// Dances and casts are paired by index; a dance beyond the end of casts is printed without names.
// The first of the three line ends after the names closes their open last line, the other two
// leave blank lines before the next dance.
QByteArray AllDancesFile(const QString& caption, const QList<DanceRecord>& dances,
                         const QList<Cast>& casts, const QDate& today) {
    ColumnText t;
    dataFileHeader(t, caption, today);
    for (int i = 0; i < dances.size(); ++i) {
        t.at(5, danceHeading(dances[i]));
        t.endLine();
        t.endLine();
        danceBlock(t, dances[i]);
        namesTwoToALine(t, i < casts.size() ? casts[i] : Cast{});
        t.endLine();
        t.endLine();
        t.endLine();
    }
    return t.bytes();
}

QByteArray OneDanceFile(const QString& caption, const DanceRecord& dance, const Cast& cast,
                        const QDate& today) {
    ColumnText t;
    dataFileHeader(t, caption, today);
    t.at(5, danceHeading(dance));
    t.endLine();
    t.endLine();
    danceBlock(t, dance);
    namesTwoToALine(t, cast);
    return t.bytes();
}

// One row for each dancer under a fixed heading. The columns fit only while the widths here, in
// the heading and in the join below agree.
QByteArray MeasurementsFile(const DanceRecord& dance, const Cast& cast, const QDate& today) {
    ColumnText t;
    t.at(5, QStringLiteral("Dance ") + number(dance.DanceNumber) + QStringLiteral(" Measurements - ") +
                legacy::rtrim(dance.DanceName));
    t.endLine();
    t.at(5, QStringLiteral("File Created ") + legacy::shortDate(today));
    t.endLine();
    t.endLine();
    danceBlock(t, dance);
    // 10 blanks, 6 letters and 22 blanks make 38 characters, so Bust starts at column 39, where
    // the values of each row begin.
    t.at(11, QStringLiteral("Dancer") + QString(22, QLatin1Char(' ')) +
                 QStringLiteral("Bust  Wast  Hips  Insm  Otsm  Grth  Hght  Size  Misc"));
    t.endLine();
    for (const auto& s : cast) {
        t.at(5, DisplayName(s.Name, 24) + NumberPart(s));
        QStringList m;
        for (const auto& v : s.Measurements)
            m.append(padded(v, 4));
        // Values padded to 4 with 2 blanks between them repeat the 6-character step of the
        // heading. When name and numbers take more than 38 characters, at() puts the values on the
        // next line, still under their headings.
        t.at(39, m.join(QStringLiteral("  ")));
        t.endLine();
    }
    return t.bytes();
}

// The folder is made on first use; mkpath also succeeds when it is already there. A document of
// the same name is replaced.
bool WriteRecitalDocument(const QString& yearFolder, const QString& fileName,
                          const QByteArray& bytes, QString* error) {
    const QString dir = resolveCase(yearFolder, RecitalDocuments);
    if (!QDir().mkpath(dir)) {
        if (error)
            *error = QStringLiteral("Could not make the folder ") + RecitalDocuments;
        return false;
    }
    return replaceFileAtomically(resolveCase(dir, fileName), bytes, false, error);
}

} // namespace bv::recital

namespace bv::recital {
// Uses the name as stored, not the DisplayName form the documents show, and pads it to 30 so that
// the numbers line up in a list.
QString CastLine(const StudentRecord& student) {
    return QLatin1Char(' ') + legacy::padTo(student.Name, 30) + NumberPart(student);
}
} // namespace bv::recital
