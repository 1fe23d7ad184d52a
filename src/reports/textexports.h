#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/listrules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The lists window's text files for other programs: names and addresses of
// students and families, and the e-mail addresses.
namespace bv {

// Lines written to a text file of the year-and-location folder (CR LF ends),
// replaced whole; false with the reason when it could not be written.
bool WriteListTextFile(const QString& path, const QStringList& lines, QString* error);

// A text file and its tab-separated clipboard twin.
struct TextExport {
    QStringList fileLines;
    ListClipboardText clipboard;
};

// STUDENT1/2/3/5.TXT: kind 1 names (first name first when asked), 2 names and
// addresses, 3 guardians and addresses, 5 the temporarily deleted students as
// kind 2. Kinds 1-3 leave temporarily deleted students out unless included.
// progress(position in name order) is called for every student.
TextExport BuildStudentTextFile(ProgramState& state, int kind, bool includeDeleted,
                                bool firstNameFirst,
                                const std::function<void(int)>& progress = {});
// Family1.txt: every family in name order (temporarily deleted ones too).
TextExport BuildFamilyTextFile(ProgramState& state);

// One e-mail address record that names a current student or family.
struct EMailEntry {
    bool family = false;
    QString name; // 30, as stored
    QString address1;
    QString address2;
};
// The records of StRD2.dat, then of FmRD2.dat, in file order, whose first
// address holds an at sign and whose number is a current student's (through
// StudentNumbers) or family's (FamilyNumbers).
std::vector<EMailEntry> CollectEMailEntries(ProgramState& state);
// E-Mail Address List.TXT: "name","address 1","address 2".
QString EMailTextLine(const EMailEntry& e);
// E-Mail Address List.CSV: first name first, the first address, and with
// both the second (a comma ending the line when it is empty). A field
// holding a comma or a double quote is quoted, its quotes doubled.
QString EMailCsvLine(const EMailEntry& e, bool bothAddresses);
// A line of the e-mail display.
QString EMailDisplayLine(const EMailEntry& e);

// The students (in file order) and then the families without any record in
// StRD2.dat / FmRD2.dat: the trimmed name, families with " (F)".
// progress() is called once per record.
QStringList NoEMailNames(ProgramState& state, const std::function<void()>& progress = {});

} // namespace bv
