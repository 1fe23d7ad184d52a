#pragma once

#include "core/programstate.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace bv {

// The folder names of the statement history, in file order, a name equal to
// the one just before it left out. The history file is made when missing;
// nullopt when it can be neither made nor read.
std::optional<QStringList> StatementHistoryNames(const ProgramState& state);

// A name the maintenance may delete: "Statements" and four digits, or "Class ",
// a class number, " Statements-" and four digits.
bool IsStatementFolderName(const QString& name);

// "mm/dd" from the last four characters of a statement folder's name.
QString StatementFolderDate(const QString& name);

enum class StatementFolderKind {
    Folder, // a real folder of the year and location
    Gone,   // nothing by that name any more
    Other,  // a link, a file, or a name that is no statement folder's
};
StatementFolderKind CheckStatementFolder(const ProgramState& state, const QString& name);

// Deletes the folder's files and the folder (one already gone counts as
// deleted), then every line of the history naming it. False, with the
// reason, when the folder or the history could not be changed; the history
// keeps the name while the folder stays.
bool RemoveStatementFolder(const ProgramState& state, const QString& name, QString* error);

} // namespace bv
