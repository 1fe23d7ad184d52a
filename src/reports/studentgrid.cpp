/*
 * Loads the code definitions and turns student records into grid rows. BuildStudentGrid walks the
 * name order, has GetStudent fill the shared StudentRec, and copies what a row needs before the
 * next read replaces it. Clipboard lines are added in step with the rows, so both hold the same
 * students in the same order.
 */
#include "reports/studentgrid.h"

#include "core/data/lookups.h"
#include "core/data/studentfile.h"
#include "core/files/datafileopener.h"
#include "core/values/legacy.h"
#include "records/codedefinitions.h"

#include <QFile>
#include <QFileInfo>

namespace bv {

void LoadCodeDefinitions(AppContext& ctx) {
    const QString path = CodesFilePath(ctx.state);
    {
        // Append mode creates a missing file and keeps the content of an existing one. The size is
        // looked at only after this handle is closed.
        QFile f(path);
        if (OpenDataFile(f, QIODevice::Append))
            f.close();
    }
    if (QFileInfo(path).size() > 9)
        ReadCodeDefinitions(ctx.state);
}

QStringList CodeDefinitionListLines(const QStringList& codeDefinitions) {
    QStringList out;
    for (int i = 0; i < codeDefinitions.size() && i <= 54; ++i) {
        const QString& line = codeDefinitions[i];
        // The length test comes first because line[2] needs three characters; a shorter line is
        // dropped.
        if (line.size() >= 3 && line[2] != QLatin1Char(' '))
            out << line;
    }
    return out;
}

StudentGrid BuildStudentGrid(ProgramState& state, const std::optional<CodeSelection>& selection,
                             bool clipboard) {
    StudentGrid grid;
    if (clipboard)
        grid.clipboard.addLine({QStringLiteral("Name"), QStringLiteral("No."),
                                QStringLiteral("Family"), QStringLiteral("Code")});
    const std::vector<int>& byName = state.files.StudentsByName;
    // The name order is used from index 1, so an empty vector gives no rows.
    for (std::size_t i = 1; i < byName.size(); ++i) {
        if (!GetStudent(state, byName[i]))
            continue;
        const StudentRecord& r = state.files.StudentRec;
        if (selection ? !selection->Selects(r.Codes) : r.Codes.startsWith(QLatin1Char('t')))
            continue;
        // Number 42 shows as "00042" here but goes to the clipboard as "42".
        grid.rows.push_back({legacy::formatNumber(double(r.Number), QStringLiteral("00000")),
                             r.Name.trimmed(), QString::number(r.FamilyNumber), r.Codes});
        if (clipboard)
            grid.clipboard.addLine(
                {FirstNameFirst(legacy::rtrim(r.Name)), QString::number(r.Number),
                 QString::number(r.FamilyNumber),
                 r.Codes.contains(QLatin1Char('%')) ? QString() : r.Codes});
    }
    return grid;
}

} // namespace bv
