#pragma once

#include "core/appcontext.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/studentrecord.h"

#include <QList>
#include <QString>
#include <vector>

// Student record cards and schedule cards: continuous forms, laser index cards
// (three a sheet), laser post cards (two a sheet) and one page per student.
namespace bv::cards {

// The nine kinds of the cards window, 0..8.
bool IsScheduleCard(int kind); // 2, 3, 6, 7
bool IsLaser(int kind);        // 4..7
bool IsPostCard(int kind);     // 5, 7
bool IsContinuous(int kind);   // 0..3

// The print columns of a card for a HorizontalAdjust already raised.
struct CardColumns {
    int printTab = 0;
    int left = 0;
    int right = 0;
};
CardColumns ColumnsFor(int kind, int horizontalAdjust);
// HorizontalAdjust raised to the lowest the stock takes (-1, or -4 on post cards).
int RaisedHorizontalAdjust(int kind, int horizontalAdjust);
// The top of a laser card on a sheet, in twips.
double FirstCardTop(int kind, int verticalAdjust);
double FurtherCardTop(int kind, int verticalAdjust, double lastCardTop);

// The schedule message in two lines. The message is padded with blanks to 140
// characters (a longer one is cut to 140) and split at the last blank at or
// before character 73; without one it is cut at 73.
struct MessageLines {
    QString first;
    QString second;
};
MessageLines SplitMessage(QString& handOverText);

// One cell of the class schedule: number, day and time as stored and the
// description without trailing blanks; 10 blanks for an empty slot.
QString ScheduleCell(const QList<ClassRecord>& classes, int classNumber);

// What stays between runs of the window: the position on the sheet of laser
// cards, and whether a one-student sheet is held open.
struct CardSheet {
    int CardsOnPage = 0;
    double LastCardTop = 0;
    bool held = false; // a document left open after "Start the Printing?" No
};

// Who a run of kinds 0 to 7 covers.
struct CardRun {
    int kind = 0;
    std::vector<int> positions; // record positions, in order
    bool oneStudent = false;
    int classNumber = 0; // 0: every student of the run
};

// PrintIndexAndContinuousCards and PrintPostCards: the questions, the cards,
// the 99/100 rule and the end of the run. False when a question was cancelled.
bool PrintCards(AppContext& ctx, CardSheet& sheet, const CardRun& run);
// Kind 8: one page per student in name order, after its questions.
bool PrintOneCardPerPage(AppContext& ctx, CardSheet& sheet, int classNumber);
// The held one-student sheet is printed (Yes at "Exiting Cards").
void EndHeldSheet(AppContext& ctx, CardSheet& sheet);

} // namespace bv::cards
