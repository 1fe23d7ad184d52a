#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/files/layouts/studentrecord.h"

#include <QDate>
#include <QString>
#include <vector>

// The names file of the companion program as the office program uses it: it
// searches the contacts by name and appends a permanently deleted student.
// Both programs share these files without locking, so the office program only
// ever reads whole records and appends after the last.
namespace bv {

// The NonStud folder of the data folder and NonStuds.DAT in it, in the
// spelling found on disk.
QString NamesFolder(const ProgramState& state);
QString NamesFilePath(const ProgramState& state);

struct NamesFileHit {
    int position = 0; // record position, from 1
    int number = 0;   // the contact's number (not unique)
    QString name;     // as stored, 30 characters
};

struct NamesFileSearch {
    std::vector<NamesFileHit> hits;
    bool missing = false; // no names file: nothing found
    QString error;        // the file exists but could not be read
};

// Every contact whose name contains the fragment, ignoring letter case, in
// file order. Only whole records are read.
NamesFileSearch SearchNamesFile(const ProgramState& state, const QString& fragment);

// The contact made from a permanently deleted student: name, address, city,
// state, postal code, guardian, phones, birth date, age and grade copied;
// entered today; codes "ZZZZ"; comments "Deleted " + today + " | " + the second
// e-mail address; the first e-mail address; every other field zero.
NonStudRecord DeletedStudentContact(const StudentRecord& student, const QString& firstEMail,
                                    const QString& secondEMail, const QDate& today,
                                    const QString& dateFormat);

// Appends that contact after the last record of the names file (made when
// missing). Returns its record position; 0 after a reported failure. A names
// file whose length is not a whole number of records is not written to.
int AppendDeletedStudent(AppContext& ctx, const StudentRecord& student, const QString& firstEMail,
                         const QString& secondEMail);

} // namespace bv
