#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/flow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

// The rules of adding, changing, closing, emptying and deleting classes, and of
// the class comment list; the classes window (frmClasses) only shows and asks.
namespace bv {

// --- one class as the window shows it --------------------------------------------

// The texts of a class in the window's fields and labels.
struct ClassView {
    QString number; // the class-number field as stored ("  5 ")
    QString day;
    QString time;        // without surrounding blanks
    QString description; // without trailing blanks
    QString teacher;     // without trailing blanks
    QString room;        // the last two characters of the studio field
    QString length;      // characters 2..4 of the class data
    QString amount;      // "0.00"
    QString students;    // the enrolled count, "*" after it for a closed class
    bool closed = false;
    int16_t enrolled = 0;
    int commentIndex = 0; // as stored; 0 when it points past the comment list
    QString comment;      // the comment box's text
};

// Damage met while showing a class: the system's error number and description.
struct ClassDataFault {
    int number = 0;
    QString description;
};

// Every part read by the data rules: leading numbers, an index past the
// comment list (or not below 256) as entry 0. An amount no number can hold
// is damage.
std::variant<ClassView, ClassDataFault> ClassViewOf(const ClassRecord& c,
                                                    const QStringList& commentChoices);

// "  5 ", " 12 ", "123 ": right-aligned in three characters and a blank.
QString ClassNumberField(int number);
// 1 "Mon" .. 7 "Sun"; 0 for any other text.
int ClassDayDigit(const QString& day);
// The day digit, "*", the 24-hour start hour in two digits, the first digit of
// the start minutes: "1*090" for Monday "9:00A-10:15".
QString ClassSortKey(const QString& day, const QString& time);
// The time as stored: a leading blank when the start hour is below 10.
QString StoredClassTime(const QString& time);
// The check on leaving the time field: empty is accepted; otherwise the last
// character must not sort after "5", the text must have 10 characters or more,
// hold "P-" or "A-", and start with an hour from 1 to 12.
bool ClassTimeAccepted(const QString& time);

// The non-empty comments of positions 0..250, in file order: a choice's
// position is the comment index a class stores.
QStringList ClassCommentChoices(const QStringList& comments);
// "4 Classes": the records that are not deleted.
QString ClassCountLabel(const QList<ClassRecord>& classes);
// The first record, in number order, whose class number reads as 0; else count + 1.
int NewClassNumber(const QList<ClassRecord>& classes);

// --- boxes the window and the checks share ---------------------------------------

// "Class Day . . .": the keys 1 to 7.
void ClassDayKeysMessage(AppContext& ctx);
// "Entering Class Time . . .": the correct form of a time.
void ClassTimeFormMessage(AppContext& ctx);
// "Class Tuition Amount": the amount is no figure.
void ClassAmountMessage(AppContext& ctx);
// "Class Data Has Changed" for RecordChanged -1 (fields) or 2 (comment).
platform::Answer AskSaveChangedClass(AppContext& ctx, int recordChanged);

// --- saving ------------------------------------------------------------------------

// The entry fields of the window, as typed.
struct ClassEntry {
    QString day, time, description, teacher, room, length, amount;
};

enum class ClassEntryField { None, Day, Time, Description, Teacher, Room, Length, Amount };

// The checks of a save, each with its box. A No to the amount question empties
// entry.amount and goes on; a refused time empties entry.time. refusedAt names
// the field that stopped the save (None when it may go on).
struct ClassEntryCheck {
    bool accepted = false;
    ClassEntryField refusedAt = ClassEntryField::None;
};
ClassEntryCheck CheckClassEntry(AppContext& ctx, ClassEntry& entry);

// The record a save writes.
ClassRecord BuildClassRecord(int number, const ClassEntry& entry, bool closed, int16_t enrolled,
                             int commentIndex);

// The comment index a save stores: an edited comment's position among the
// choices (0 when not found or empty), else the index kept from the class shown;
// past the last entry of the comment list it is 0.
int SavedCommentIndex(bool commentEdited, const QString& commentText,
                      const QStringList& commentChoices, int shownIndex, int commentEntries);

// Writes record n of CLASS.DAT; a failure is reported naming the file.
bool WriteClassRecord(AppContext& ctx, int number, const ClassRecord& record);
std::optional<ClassRecord> ReadClassRecord(const ProgramState& state, int number);

// The empty attendance sheet of a new class at record n of ATTEND.DAT; records
// between the file's end and n are zero bytes. A failure is reported.
bool WriteBlankAttendance(AppContext& ctx, int number);

// --- the other operations -------------------------------------------------------

// The students of the open student file holding class n, each counted once.
int CountStudentsInClass(const ProgramState& state, int number);

// A student put into or taken out of class n: its enrolled count changed by
// delta (never below 0) and the record written back. The class's weekly
// minutes; nullopt after a reported failure (a class the file does not hold
// included), with nothing written.
std::optional<int> ChangeEnrolledCount(AppContext& ctx, int number, int delta);

// Refresh: the count written as the class's enrolled count and the "DONE" box.
bool RefreshClassCount(AppContext& ctx, int number);

enum class DeleteOutcome { Refused, Declined, Deleted, Failed };
// Counts the students first (as Refresh does, the count written when it
// differs) and refuses while any hold the class; then asks and rewrites the
// record as a deleted one, keeping its sort key and count.
DeleteOutcome DeleteClass(AppContext& ctx, int number);

// The first slot of each student holding class n becomes 0, the student's class
// count lowered by 1, each record written; then the class's count becomes 0.
// Runs after the window's question. A failed write of a student ends the program.
enum class EmptyOutcome { Emptied, Failed, EndProgram };
EmptyOutcome EmptyClass(AppContext& ctx, int number);

// The comment index of every class with one becomes 0 (after the question).
bool RemoveCommentsFromAllClasses(AppContext& ctx);

// The comment list written anew with the four defaults (after the question),
// the comment of every class that is not deleted removed, the list read again.
bool ResetClassComments(AppContext& ctx);

// A new comment: refused with a box when it holds a double quote or a control
// character (a line break, a tab) or would lie past position 250; else
// ClassComments.txt is written with the choices and the new text, and read
// again. Returns its index, or nullopt when refused or failed.
std::optional<int> AppendClassComment(AppContext& ctx, const QStringList& commentChoices,
                                      const QString& text);

// The repair of a class whose data could not be shown: the error box, the
// question, and only on Yes the class data rewritten as "000000000" + code 0.
void RepairClassData(AppContext& ctx, int number, const ClassDataFault& fault);

} // namespace bv
