/*
 * Builds the lines of the text, CSV and clipboard exports of names, addresses and e-mail
 * addresses. The builders read records one at a time into the shared StudentRec or FamilyRec and
 * copy the trimmed fields out before the next read. Student and family text files follow the name
 * orders, while the e-mail lists follow the order of their files, students before families. The
 * builders only return text; WriteListTextFile does the writing.
 */
#include "reports/textexports.h"

#include "core/data/familyfile.h"
#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/studentfields.h"

#include <unordered_set>

namespace bv {

namespace {

// The blank and the gap are put in even when a part is empty: "Austin", "TX", "78701" with a gap
// of one blank gives "Austin TX 78701", and an empty city gives " TX 78701".
QString cityLine(const QString& city, const QString& state, const QString& postal,
                 const QString& gap) {
    return city.trimmed() + QLatin1Char(' ') + state.trimmed() + gap + postal.trimmed();
}

QString eMailPath(const ProgramState& state, bool family) {
    return InDataRoot(state, family ? QStringLiteral("FmRD2.dat") : QStringLiteral("StRD2.dat"));
}

QList<EMailAddressRecord> eMailRecords(const ProgramState& state, bool family) {
    QList<EMailAddressRecord> out;
    for (const QByteArray& b : RecordFile::readAll(eMailPath(state, family),
                                                   EMailAddressRecord::Length))
        out.append(EMailAddressRecord::decode(b));
    return out;
}

QString csvField(const QString& value) {
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')))
        return value;
    QString quoted = value;
    // Quotes are doubled before the outer pair goes on, otherwise the outer pair would be doubled
    // too. Example: Smith, "Al" becomes "Smith, ""Al""".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

bool WriteListTextFile(const QString& path, const QStringList& lines, QString* error) {
    LegacyTextWriter w;
    for (const QString& line : lines)
        w.writeLine(line);
    return w.save(path, false, error);
}

TextExport BuildStudentTextFile(ProgramState& state, int kind, bool includeDeleted,
                                bool firstNameFirst, const std::function<void(int)>& progress) {
    TextExport out;
    const std::vector<int>& byName = state.files.StudentsByName;
    for (std::size_t i = 1; i < byName.size(); ++i) {
        // Called before the read and the filter, so the count also moves on for students who are
        // then skipped.
        if (progress)
            progress(int(i));
        if (!GetStudent(state, byName[i]))
            continue;
        const StudentRecord& r = state.files.StudentRec;
        // Kind 5 keeps only the temporarily deleted students and pays no attention to
        // includeDeleted; for the other kinds includeDeleted switches the filter off.
        if (kind == 5 ? !IsTemporarilyDeleted(r.Codes) : (!includeDeleted && IsTemporarilyDeleted(r.Codes)))
            continue;
        const QString name = r.Name.trimmed();
        if (kind == 1) {
            const QString shown = firstNameFirst ? FirstNameFirst(name) : name;
            // A blank line follows each name in the file, but the clipboard gets the name alone.
            out.fileLines << shown << QString();
            out.clipboard.addLine({shown});
            continue;
        }
        // firstNameFirst matters to kind 1 only: here the student's name is turned in any case,
        // and kind 3 puts the guardian in its place.
        const QString first = kind == 3 ? r.Guardian.trimmed() : FirstNameFirst(name);
        const QString address = r.Address.trimmed();
        const QString city = cityLine(r.City, r.State, r.PostalCode, QStringLiteral(" "));
        out.fileLines << first << address << city << QString();
        out.clipboard.addLine({first, address, city});
    }
    // One more blank line closes the file, so it ends in two, and an export without students still
    // holds one empty line.
    out.fileLines << QString();
    return out;
}

TextExport BuildFamilyTextFile(ProgramState& state) {
    TextExport out;
    const std::vector<int>& byName = state.files.FamiliesByName;
    for (std::size_t i = 1; i < byName.size(); ++i) {
        if (!GetFamily(state, byName[i]))
            continue;
        const FamilyRecord& f = state.files.FamilyRec;
        out.fileLines << f.MailingName.trimmed() << f.Address.trimmed()
                      << cityLine(f.City, f.State, f.PostalCode, QStringLiteral(" "))
                      << QString();
        // The clipboard line has two blanks before the postal code where the file line has one.
        out.clipboard.addLine({f.MailingName.trimmed(), f.Address.trimmed(),
                               cityLine(f.City, f.State, f.PostalCode, QStringLiteral("  "))});
    }
    return out;
}

std::vector<EMailEntry> CollectEMailEntries(ProgramState& state) {
    std::vector<EMailEntry> out;
    for (bool family : {false, true}) {
        for (const EMailAddressRecord& rec : eMailRecords(state, family)) {
            // Address2 is not consulted: a record whose only address stands there is left out.
            if (!rec.Address1.contains(QLatin1Char('@')))
                continue;
            EMailEntry e;
            e.family = family;
            if (family) {
                // Position 0 means that no current family has this number, so it is tested before
                // GetFamily is called. The student branch works the same way.
                const int pos = PositionOfNumber(state.files.FamilyNumbers,
                                                 state.files.FamilyCount, rec.Number);
                if (pos == 0 || !GetFamily(state, pos))
                    continue;
                e.name = state.files.FamilyRec.Name;
            } else {
                const int pos = StudentPosition(state, rec.Number);
                if (pos == 0 || !GetStudent(state, pos))
                    continue;
                e.name = state.files.StudentRec.Name;
            }
            e.address1 = rec.Address1.trimmed();
            e.address2 = rec.Address2.trimmed();
            out.push_back(e);
        }
    }
    return out;
}

QString EMailTextLine(const EMailEntry& e) {
    const auto q = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
    return q(e.name.trimmed()) + QLatin1Char(',') + q(e.address1) + QLatin1Char(',') +
           q(e.address2);
}

QString EMailCsvLine(const EMailEntry& e, bool bothAddresses) {
    // The trailing blanks of the stored name are cut before it is turned round. Quoting comes
    // last, on the finished name, so a comma still in it cannot split the field.
    QString line = csvField(FirstNameFirst(legacy::rtrim(e.name))) + QLatin1Char(',') +
                   csvField(e.address1);
    if (bothAddresses)
        line += QLatin1Char(',') + csvField(e.address2);
    return line;
}

QString EMailDisplayLine(const EMailEntry& e) {
    // 21 characters and the four of " (F)" make 25, the width given to students, so the addresses
    // of both kinds start in the same column.
    const QString name = e.family ? legacy::padTo(e.name, 21) + QStringLiteral(" (F)")
                                  : legacy::padTo(e.name, 25);
    return QStringLiteral("  ") + name + QLatin1Char(' ') + e.address1 + QStringLiteral(", ") +
           e.address2;
}

QStringList NoEMailNames(ProgramState& state, const std::function<void()>& progress) {
    QStringList out;
    for (bool family : {false, true}) {
        // A fresh set for each pass keeps student and family numbers apart. Every record counts
        // here, with or without an at sign, so someone whose record lacks one is missing from
        // CollectEMailEntries and from this list as well.
        std::unordered_set<int> numbers;
        for (const EMailAddressRecord& rec : eMailRecords(state, family))
            numbers.insert(rec.Number);
        const int count = family ? state.files.FamilyCount : state.files.StudentCount;
        for (int pos = 1; pos <= count; ++pos) {
            if (progress)
                progress();
            // Positions run straight through the file from 1 to count, without the name order; one
            // that cannot be read is passed over after progress has been told.
            if (family ? !GetFamily(state, pos) : !GetStudent(state, pos))
                continue;
            if (family) {
                const FamilyRecord& f = state.files.FamilyRec;
                if (!numbers.count(f.Number))
                    out << f.Name.trimmed() + QStringLiteral(" (F)");
            } else {
                const StudentRecord& r = state.files.StudentRec;
                if (!numbers.count(r.Number))
                    out << r.Name.trimmed();
            }
        }
    }
    return out;
}

} // namespace bv
