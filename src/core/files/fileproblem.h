#pragma once

#include "core/appcontext.h"
#include "core/files/wholerecords.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace bv {

// A file that could not be opened, read or written is reported in one box that
// names the file and what was being done, so that no failure passes silently
// and no success message follows it. operation: "open", "write record 3 of", ...
void ReportFileProblem(AppContext& ctx, const QString& operation, const QString& path,
                       const QString& detail = QString());
QString FileProblemText(const QString& operation, const QString& path, const QString& detail);
// The same box, once a run for the file (see SayFileProblemOnce): a file that
// cannot be opened, read at every pass, is said the first time only.
void ReportFileProblemOnce(AppContext& ctx, const QString& operation, const QString& path,
                           const QString& detail = QString());

// The same box every time it is asked for, whatever was said of the file
// before: a posting the user asked for is told why not each time.
void ReportFileProblemEveryTime(AppContext& ctx, const QString& operation, const QString& path,
                                const QString& detail);

// Writes the lines (each ended by CR LF) as a whole new file through the
// atomic replace; false after the box naming the file.
bool WriteLinesOrReport(AppContext& ctx, const QString& path, const QStringList& lines);

} // namespace bv

namespace bv {

// Something that is not a plain file (a folder, a named pipe, a device, a link
// to nothing: NotAPlainFile) where the file of the given kind should be: the
// box names it, says what is there and that the program can not go on; true
// then, and nothing is touched. then: what to do once it is moved away (after
// "Move it away"), for a file the backup does not hold; by default, put the
// file back from the backup.
bool ReportNotAFile(AppContext& ctx, const QString& path, const QString& kind,
                    const QString& then = QString());

// A file that is missing or empty while other files refer to it (FAMILY.DAT
// while students belong to families, TRANS.DAT while the ledgers show
// payments) is not made anew: an empty one would stand in for what was lost.
// referrer says what refers to it ("" when nothing does); it is asked only
// while the file holds nothing, once a run. The first time the user is told
// what is wrong and what to do (withoutIt: what the program does meanwhile).
// Returns the reason every write of the file is refused with; empty when the
// file may be made and written.
QString RefusalForMissingFile(AppContext& ctx, const QString& path, const QString& kind,
                              const std::function<QString()>& referrer,
                              const QString& withoutIt);

// A file that is there but not whole (damage: RecordFileDamage) is held the
// same way, whatever refers to it: kept as it is (never cut or rewritten),
// said once a run in one box naming it, how it is damaged and to put it back
// from the backup, and no record of it is read meanwhile. Returns the reason
// every write of it is refused with.
QString RefusalForDamagedFile(AppContext& ctx, const QString& path, const QString& kind,
                              const QString& damage, const QString& withoutIt);
// Why a file held this run (by either of the above) is still neither read nor
// written; empty when it is not held, or was put back whole meanwhile (then
// usable again at its next opening).
QString HeldFileRefusal(const ProgramState& state, const QString& path, const RecordShape& shape);

// A damaged file is said once a run, naming it, and every later read that
// meets its damage stays quiet. SayFileProblem shows the box and notes the file
// said (a box that must show, as when the file is cut back or a write refused);
// SayFileProblemOnce shows it only when no problem with the file was said this
// run, and is true when it did. Files are told apart by path, so a switch to
// another year or location says its own files; coming back says nothing again.
// A file found sound again (ForgetFileProblem) is said again when it is next
// found damaged.
void SayFileProblem(AppContext& ctx, const QString& path, const platform::MessageSpec& box);
bool SayFileProblemOnce(AppContext& ctx, const QString& path, const platform::MessageSpec& box);
bool FileProblemSaid(const ProgramState& state, const QString& path);
void ForgetFileProblem(ProgramState& state, const QString& path);

// The name a damaged file or folder is kept under beside itself:
// <name>.damaged, or .damaged2, .damaged3, .. when that is taken.
QString DamagedCopyName(const QString& path);

// Keeps a copy of a damaged file beside it (DamagedCopyName), unless one of
// its earlier copies already holds the same bytes. The copy's path; empty,
// with the reason, when it cannot be made.
QString KeepDamagedCopy(const QString& path, QString* error = nullptr);

} // namespace bv
