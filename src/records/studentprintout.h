#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/studentrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the student window's Copy puts on the clipboard and prints, and the
// texts of the code definitions it shows.
namespace bv {

// The shown student as the window shows it.
struct StudentCopySource {
    QString listName;   // the name list's text
    QString address;    // the address field
    QString city;       // the city, state and postal code fields
    QString state;
    QString postalCode;
    QString tuition;    // the tuition field
    QStringList schedule; // the schedule list's lines
};
// Name, address, "city state  code" and the tuition "0.00", each ending in
// CR LF; with classes an empty line and the schedule lines cut to 49
// characters follow, joined by CR LF.
QString StudentCopyText(const StudentCopySource& shown);

// The direct printout of a student record (no font choice, no heading or
// footer). classes: CLASS.DAT, index 0 = class 1. codeText: the student's
// code definitions (BuildCodeText). False when nothing could be printed.
bool PrintStudentRecord(AppContext& ctx, const StudentRecord& student,
                        const QList<ClassRecord>& classes, const QString& codeText);

// The lines of CodeDefinitions (0..54) that have a definition; line 0 always.
QStringList DefinedCodeLines(const QStringList& codeDefinitions);
// The box text of the student's code definitions ("C&ode Definition"): a
// line for each code 1..54 whose character is in the codes, in code order,
// empty for a code without a definition. beep: the "%" and "t" answers.
struct CodeDefinitionText {
    QString text;
    bool beep = false;
};
CodeDefinitionText StudentCodeDefinitionText(const QString& codes,
                                             const QStringList& codeDefinitions);

// The two answers the Date panel's prompt knows, made from the student's
// number: a check for the school's support to read back, not a secret.
struct MaintenanceCodes {
    QString deleteStudent;
    QString detachFromFamily;
};
MaintenanceCodes MaintenanceCodesFor(int studentNumber);
// The family window's one answer (a permanent deletion), from the family's number.
QString FamilyMaintenanceCode(int familyNumber);

} // namespace bv
