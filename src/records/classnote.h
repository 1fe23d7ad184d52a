#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// A note to a class: saved as a text file of the year-and-location folder and
// printed once for each student of the class, addressed to the student or the
// guardian, optionally only for those who owe nothing.
namespace bv {

// The title handed to the note window: "Note to Class 1 - Ballet I - " + today.
QString ClassNoteTitle(int classNumber, const ClassRecord& c, const QString& today);
// The note file's name: the title up to its first " - ", "-", today, ".txt".
QString ClassNoteFileName(const QString& reportTitle, const QString& today);
QString ClassNoteFilePath(const ProgramState& state, const QString& fileName);
// Note.tmp of the year-and-location folder.
QString NoteTempPath(const ProgramState& state);
// The "Save Note" question's text.
QString SaveClassNoteQuestion(const ProgramState& state, const QString& fileName);

// The lines of the note's text (line ends CR LF or LF).
QStringList NoteLines(const QString& text);
// The note written anew (Windows-1252, each line ending in CR LF); a failure
// is reported naming the file, false then.
bool WriteClassNote(AppContext& ctx, const QString& path, const QString& text);

struct NoteAddress {
    QString name;
    QString address;
    QString city;
    bool noNote = false; // a balance is due
};
enum class NoteAddressee { Student, Guardian };
// The students of the open student file holding the class, once each: first
// those in no family, then family members, each pass in file order. With
// noBalanceOnly an entry gets no note when a status of the student's record
// is "+" - of its family's record when the family is on file.
QList<NoteAddress> ClassNoteAddresses(AppContext& ctx, int classNumber, NoteAddressee to,
                                      bool noBalanceOnly);

// One document per entry without a balance: the address at column 11 after
// four blank lines, four more, then each line of the note at column 4. Asks
// the font first (nullopt when cancelled, or when a note was not printed or
// written: no PDF file, or one that could not be written); the number of notes printed.
std::optional<int> PrintClassNotes(AppContext& ctx, const QList<NoteAddress>& addresses,
                                   const QStringList& noteLines, const QString& title);
// "Finished printing n notes."
void FinishedPrintingNotesMessage(AppContext& ctx, int printed);

} // namespace bv
