#pragma once

#include "core/appcontext.h"
#include "core/flow.h"

#include <QString>
#include <array>

// Editing the two tuition scales: the rate boxes' rules, saving and deleting a
// scale file, and the printed rate tables. The files and the passes that charge
// the rates are in records/tuition.
namespace bv {

using ScaleTexts = std::array<QString, 14>;
using ScaleValues = std::array<Currency, 14>;

// A rate as its box shows it: "###0.00".
QString ScaleRateText(Currency rate);
// The fourteen rates of a scale in memory, in the order of its file (scale 1:
// students 1..7, then families 2..8).
ScaleValues ScaleRatesInMemory(const TuitionState& t, int scale);

// Reads TuitionScale.dat into the rates; with scale 1 in use every student and
// every family is charged by it, "Z" ones included, and every family's class
// count rewritten. EndProgram when a record could not be written.
Flow Scale1ShowCurrentValues(AppContext& ctx);
// Reads TuitionScale2.dat into the rates; no record changes.
void Scale2ShowCurrentValues(AppContext& ctx);

// The columns of rate boxes: scale 1's student boxes 1..7 and family boxes
// 2..8, scale 2's hourly boxes 1..14.
enum class RateColumn { Student, Family, Hourly };

struct RateLeave {
    QString text;        // the box's new text
    bool toHelp = false; // the focus goes to the tab's help button
};
// The rules of a rate box that is left, in its column's order, with their
// beeps and boxes. previous: the text of the box before it in the column.
RateLeave LeaveRateBox(AppContext& ctx, RateColumn column, int n, const QString& text,
                       const QString& previous);

// The texts of a scale's boxes as rule 3 leaves them (a refused text beeps and
// becomes "0.00").
ScaleTexts CleanRateTexts(AppContext& ctx, const ScaleTexts& texts);

enum class ScaleSave { Refused, WriteFailed, Saved };
// Save: every box at least 1, the file rewritten whole with the fourteen
// values and the rates read back. texts must have been through CleanRateTexts.
ScaleSave SaveTuitionScale(AppContext& ctx, int scale, const ScaleTexts& texts);
// The "Done" box after a save; the program ends after it.
void TuitionScaleSavedMessage(AppContext& ctx);
// Delete: asks, then fourteen zeros to the file and to the rates. True when
// deleted; the records keep their tuition.
bool DeleteTuitionScale(AppContext& ctx, int scale);
// The file rewritten whole and atomically, one plain number a line; a failed
// write is reported naming the file.
bool WriteTuitionScale(AppContext& ctx, int scale, const ScaleValues& values);

// The rate tables: scale 1 from the rates in memory, scale 2 from the texts of its boxes.
void PrintTuitionScale1(AppContext& ctx);
void PrintTuitionScale2(AppContext& ctx, const ScaleTexts& texts);
// The lines of the tables as printed, after their bold headings.
QString Scale1Heading(bool family);
QStringList Scale1Lines(const TuitionState& t, bool family);
QString Scale2Heading();
QStringList Scale2Lines(const ScaleTexts& texts);

} // namespace bv
