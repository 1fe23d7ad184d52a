#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace bv {

// The lists of classes the class-lists window shows, and their printouts and exports.
enum class ClassListKind { All, Teacher, Studio, Description, Comment };

struct ClassListChoice {
    ClassListKind kind = ClassListKind::All;
    QString text;         // the teacher, studio entry, description part or comment
    int commentIndex = 0; // the list by comment
};

// One row of the grid: the columns Code .. Comments with their blanks kept.
struct ClassListRow {
    QString code;        // sort key, 5
    QString number;      // class number right-aligned in 3
    QString day;         // 4
    QString time;        // 14
    QString description; // 14
    QString teacher;     // 18
    QString studio;      // the room code: last 3 characters of the studio field
    QString size;        // enrolled count right-aligned in 2
    QString comments;
    QString studioField; // the whole field, 9
    int enrolled = 0;
    bool closed = false;

    // Code .. Comments, as the grid's columns.
    QStringList columns() const;
    // No. .. Comments: what the exports carry.
    QStringList exportColumns() const { return columns().mid(1); }
};

// The grid's column captions.
QStringList ClassListHeadings();

// The rows of a list in class-number order; deleted classes give none.
// commentChoices: the class comments as the classes window numbers them.
QList<ClassListRow> ClassListRows(const QList<ClassRecord>& classes,
                                  const QStringList& commentChoices, const ClassListChoice& choice);
// ReportTitle of a list.
QString ClassListTitle(const ClassListChoice& choice);

// The pickers: every distinct teacher or studio field without surrounding
// blanks (none empty), sorted; the comments 1..52 that are not empty, in order.
QStringList ClassTeacherNames(const QList<ClassRecord>& classes);
QStringList ClassStudioEntries(const QList<ClassRecord>& classes);
struct ClassCommentEntry {
    int index = 0; // the comment index the classes store
    QString text;
};
QList<ClassCommentEntry> ClassCommentPickerEntries(const QStringList& commentChoices);
// The room code of a studio entry: its 8th and 9th characters.
QString StudioEntryRoomCode(const QString& entry);

// The teacher's class sizes; nullopt when no class or no student was counted.
std::optional<QString> TeacherSummaryText(const QList<ClassListRow>& rows);

// The list of all classes on the clipboard: fixed columns (wordProcessing)
// or tab-separated; each line ends with a line feed and a carriage return.
QString AllClassesClipboardText(const QList<ClassListRow>& rows, bool wordProcessing);
QString AllClassesClipboardMessage(bool wordProcessing);
// The grid as shown on the clipboard: a heading line, a line of blanks, the rows.
QString GridClipboardText(const QList<ClassListRow>& rows);
// The grid's lines on paper (five blanks first) and in the text file (one blank).
QStringList GridPrintLines(const QList<ClassListRow>& rows);
QByteArray GridFileBytes(const QString& title, const QDate& today,
                         const QList<ClassListRow>& rows);
// The export file's name: the title with every character but letters, digits,
// blank, "-", "_", "." and "," made "-", and ".txt".
QString GridFileName(const QString& title);

// The lines of the numerical and chronological printouts, deleted classes
// included (the printouts pass over them); the chronological ones sorted. The
// description and the teacher each keep a blank after their column.
QStringList NumericalListLines(const QList<ClassRecord>& classes);
QStringList ChronologicalListLines(const QList<ClassRecord>& classes);

// The printouts. Each asks for copies and font first; false when cancelled
// or nothing could be printed (the grid's printout, too, when it has no row).
bool PrintClassGrid(AppContext& ctx, const QList<ClassListRow>& rows);
bool PrintNumericalClassList(AppContext& ctx);
bool PrintChronologicalClassList(AppContext& ctx);
// The grid written to the export file in the year-and-location folder; a
// failed write is said naming the file, false then.
bool WriteClassGridFile(AppContext& ctx, const QList<ClassListRow>& rows);
QString ClassGridFilePath(const ProgramState& state);

} // namespace bv
