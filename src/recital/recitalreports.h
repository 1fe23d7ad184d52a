#pragma once

#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/studentrecord.h"
#include "core/values/currency.h"

#include <QList>
#include <QString>
#include <QStringList>

// The lines of the recital's lists and reports.
namespace bv::recital {

// The list of all dances (also the change-order list): the caption and a
// blank, a line of one blank, then each dance by position with its name.
QStringList AllDancesListLines(const QString& caption, const QList<DanceRecord>& dances);

// A dance of a costume vendor: its 20-character source holds the text, case counting.
bool VendorMatches(const DanceRecord& dance, const QString& vendor);
QStringList VendorListLines(const QString& caption, const QList<DanceRecord>& dances,
                            const QString& vendor);

// The positions of the dances whose cast holds the student, once for every
// slot that holds them, in position order.
QList<int> DancesOfStudent(const QList<DanceRecord>& dances, int number);
// Fewer than `gap` dances between two of the student's dances (or twice in one).
bool HasParticipationProblem(const QList<int>& dances, int gap);
// Each dance number right-aligned in four characters.
QString DanceNumbersText(const QList<int>& dances);
// The name cut to `cut` characters, then the dance numbers.
QString ParticipationLine(const QString& storedName, const QList<int>& dances, int cut);
// The 30-character name, a tab, and "  # 4" for each dance.
QString ParticipationClipboardLine(const QString& storedName, const QList<int>& dances);
// The closing line of the printed problem list for the gap used.
QString ProblemListClosingLine(int gap);

// The family report: a family's line and a member's, starred when the
// member dances in the performance.
QString FamilyLine(int number, const QString& name);
QString FamilyMemberLine(bool inPerformance, int number, const QString& storedName);

// The number after the first "$" of a costume field; 0 without one.
Currency CostumeCost(const QString& costume);
QString CostumeCostLine(int position, const QString& danceName, Currency cost);

// Lines joined with a carriage return after each, as the clipboard reports end them.
QString CrLines(const QStringList& lines);
// All the data of one dance for the clipboard.
QString DanceClipboardText(const QString& caption, int position, const DanceRecord& dance,
                           const QList<StudentRecord>& cast);

// The print column of a ticket line centred in a line of `width` characters
// (halves to even, never below 1).
int TicketColumn(int length, int width);

// The three lines of a dancer's label.
QStringList DancerLabelLines(const QString& castLine, const QString& performanceText,
                             int position, const QString& danceName);
// The performance part of a label: from the second character after the
// caption's first "-" (kind 2: the third), 40 characters (kind 2: 28); a
// caption without "-" from its start.
QString LabelPerformanceText(const QString& caption, int labelKind);

} // namespace bv::recital
