#pragma once

#include "core/files/layouts/recitalrecords.h"
#include "core/files/layouts/studentrecord.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The recital's own files in the year-and-location folder: the performance
// labels, one dance file per performance, the family-member list of the
// participation report, the saved ticket text and the exports of the
// "Recital Documents" folder.
namespace bv::recital {

inline constexpr int MaxDances = 150;
inline constexpr int MaxCast = 80;

QString PerformancesPath(const QString& folder);
// "12PERFORM.DAT" for performance 12.
QString DanceFilePath(const QString& folder, int performance);
QString DanceTempPath(const QString& folder, int performance);
QString FamMemInPerfPath(const QString& folder);
QString TicketPath(const QString& folder);

// PERFORMS.DAT, made empty by its first opening. Labels longer than 60
// characters are cut.
int CountPerformances(const QString& folder);
// What keeps PERFORMS.DAT that is there from being read and written (the
// data-file gate's refusal, or why it cannot be opened); empty when nothing does.
QString PerformancesProblem(const QString& folder);
std::optional<QString> ReadPerformance(const QString& folder, int performance);
// The new performance's number, 0 on failure.
int AppendPerformance(const QString& folder, const QString& label);
bool RewritePerformance(const QString& folder, int performance, const QString& label);

// The dance file of a performance, made empty by its first opening. There is
// no performance 0: nothing is read or made for it.
int CountDances(const QString& folder, int performance);
std::optional<DanceRecord> ReadDance(const QString& folder, int performance, int position);
bool WriteDance(const QString& folder, int performance, int position, const DanceRecord& dance);

// Both write the whole new dance file as <n>PERFORM.tmp with every dance
// number set to its position and rename it over the dance file in one step;
// on failure the dance file is left as it was and error says why.
bool RemoveDance(const QString& folder, int performance, int k, QString* error = nullptr);
bool MoveDance(const QString& folder, int performance, int k, int j, QString* error = nullptr);

// FamMemInPerf.tmp: one plain student number a line.
bool WriteFamMemInPerf(const QString& folder, const QList<int>& students, QString* error = nullptr);
QList<int> ReadFamMemInPerf(const QString& folder);
void RemoveFamMemInPerf(const QString& folder);

// TICKET.DAT: the six ticket lines, each quoted; a quote inside a line is
// doubled. A file of 4 bytes or fewer holds no saved copy.
QByteArray TicketFileBytes(const QStringList& lines);
bool WriteTicketLines(const QString& folder, const QStringList& lines, QString* error = nullptr);
std::optional<QStringList> ReadTicketLines(const QString& folder);

// --- "Recital Documents" ------------------------------------------------------
// The dancers of a cast, in cast order, as the caller found them in the student file.
using Cast = QList<StudentRecord>;

// Stored name cut to `cut` characters, trimmed, first name first.
QString DisplayName(const QString& storedName, int cut);
// The classes above 0 as a number list prints them: " 3  12 ".
QString ClassListText(const DanceRecord& dance);
// " 00012" and, for a family member, " F-00003".
QString NumberPart(const StudentRecord& student);
// The dance-name part of a file name: "/", "\" and control characters become "_".
QString SafeNamePart(const QString& danceName);

// File names inside "Recital Documents" (p, d without leading zeros).
QString CastTextFileName(int p, int d);
QString CastCsvFileName(int p, int d);
QString AllDancesFileName(int p);
QString OneDanceFileName(int p, int d, const QString& danceName);
QString MeasurementsFileName(int p, int d);

QByteArray CastTextFile(const DanceRecord& dance, const Cast& cast, const QDate& today);
QByteArray CastCsvFile(const DanceRecord& dance, const Cast& cast, const QDate& today);
// caption: the recital window's performance caption.
QByteArray AllDancesFile(const QString& caption, const QList<DanceRecord>& dances,
                         const QList<Cast>& casts, const QDate& today);
QByteArray OneDanceFile(const QString& caption, const DanceRecord& dance, const Cast& cast,
                        const QDate& today);
QByteArray MeasurementsFile(const DanceRecord& dance, const Cast& cast, const QDate& today);

// Writes one of the files above into folder/"Recital Documents", replacing it.
bool WriteRecitalDocument(const QString& yearFolder, const QString& fileName,
                          const QByteArray& bytes, QString* error = nullptr);

} // namespace bv::recital

namespace bv::recital {
// One line of the recital window's cast list: a blank, the 30-character name
// field, then the number part.
QString CastLine(const StudentRecord& student);
} // namespace bv::recital
