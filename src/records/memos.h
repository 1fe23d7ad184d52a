#pragma once

#include "core/programstate.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// The memo of a student or family (sMemo.dat, fMemo.dat of the data folder,
// one per number, the same in every year and location) and the dated notes of
// the students of a location (Memo2.txt).
namespace bv {

QString StudentMemoPath(const ProgramState& state);
QString FamilyMemoPath(const ProgramState& state);

struct MemoOnFile {
    bool readOk = true; // false: the file could not be made or read; error says why
    QString error;
    QString memo; // trailing blanks removed; empty when none
};
// The first record with the number; a missing file is made empty.
MemoOnFile FindMemo(const QString& path, int number);
// What the memo editor's answer stores: nullopt when it was not saved (the
// memo stays as it was); "" for a box saved empty or holding only "." (the
// memo cleared); else the first 298 characters.
std::optional<QString> MemoToStore(const QString& answer, bool saved);
// Written over the number's first record, or appended when it has none.
bool SaveMemo(const QString& path, int number, const QString& memo, QString* error = nullptr);

// --- dated notes ----------------------------------------------------------------

QString DatedNotesPath(const ProgramState& state);

struct DatedNote {
    QString number;   // the student number as text
    QString date;     // "yyyy/mm/dd"
    QString initials; // up to 3 characters
    QString note;     // up to 62 characters
};
struct DatedNotesRead {
    bool readOk = true;
    QString error;
    QList<DatedNote> notes; // the student's, in file order
};
// The notes whose number, read as a number, is the student's.
DatedNotesRead ReadDatedNotes(const QString& path, int studentNumber);
// A note written today: blanks trimmed, cut to its width, a double quote (which
// would end the field early for every reader of the file) turned into "'".
DatedNote MakeDatedNote(int studentNumber, const QDate& today, const QString& initials,
                        const QString& note);
bool AppendDatedNote(const QString& path, const DatedNote& note, QString* error = nullptr);
// Every note of the student with this date and note text (blanks trimmed) taken
// out; the other lines stay as they were. The file is replaced whole.
bool DeleteDatedNotes(const QString& path, int studentNumber, const QString& date,
                      const QString& note, QString* error = nullptr);

} // namespace bv
