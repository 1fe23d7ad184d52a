/*
 * Turns the student file into an editable grid for one class and puts the edited cells back.
 * ClassMeasureRows packs each student's number into the last five characters of the row text, and
 * SaveClassMeasurements gets it back through MeasureRowNumber, so that text is the only link
 * between a row and its record and must not change in between. Loading and saving both use the
 * StudentFile held in ProgramState and cope with its being absent. MeasurementsDiffer compares two
 * grids row by row and so needs both in the same order.
 */
#include "records/classmeasure.h"

#include "core/data/studentfile.h"
#include "core/files/layouts/sharedfields.h"
#include "core/files/recordcodec.h"
#include "core/values/legacy.h"
#include "records/classlists.h"

#include <algorithm>

namespace bv {

namespace {
// Where the nine measurements of four bytes each lie in a student record.
constexpr int kMeasurementsAt = codec::studentMeasurementsAt(ClassEnrolment{}.size());
} // namespace

QStringList MeasurePickerLines(const QList<ClassRecord>& classes) {
    using legacy::padTo;
    // The entry of two blanks takes index 0, so that an entry's index is its class number:
    // classes[0] becomes entry 1.
    QStringList lines{QStringLiteral("  ")};
    for (qsizetype i = 0; i < classes.size(); ++i) {
        const ClassRecord& c = classes[i];
        lines << QString::number(i + 1).rightJustified(5, QLatin1Char(' ')) + QLatin1Char(' ') +
                     padTo(c.Day, 4) + padTo(c.Time, 14) + ClassColumn(c.Description, 14) +
                     ClassColumn(c.Teacher, 18) + padTo(c.Studio, 9);
    }
    return lines;
}

QString MeasurePickRefusal(const QList<ClassRecord>& classes, int entry) {
    if (entry < 1 || entry > classes.size())
        return QStringLiteral("That is not a valid class.");
    // Reads the count kept in the class record; the student file is not consulted. The range check
    // above has to come first, because entry - 1 is used as an index.
    if (classes[entry - 1].Enrolled <= 0)
        return QStringLiteral("There are no students in Class ") + QString::number(entry) +
               QLatin1Char('.');
    return {};
}

QString MeasureClassTitle(const ClassRecord& c) {
    using legacy::padTo;
    return padTo(c.Day, 4) + QLatin1Char(' ') + padTo(c.Time, 14) + QLatin1Char(' ') +
           padTo(c.Description, 14);
}

QStringList MeasureHeadings() {
    return {QStringLiteral("    Student "), QStringLiteral("Bust"),   QStringLiteral("Waist"),
            QStringLiteral("Hips"),         QStringLiteral("Inseam"), QStringLiteral("Outseam"),
            QStringLiteral("Girth"),        QStringLiteral("Height"), QStringLiteral("Size"),
            QStringLiteral("Misc")};
}

// The first width is the student column; the other nine follow the order of MeasureHeadings.
std::array<int, 10> MeasureColumnWidths() {
    return {3220, 550, 650, 550, 750, 850, 650, 700, 550, 650};
}

QList<MeasureRow> ClassMeasureRows(const ProgramState& state, int classNumber) {
    QList<MeasureRow> rows;
    const auto& file = state.files.StudentFile;
    const auto all = file ? file->readAllRecords() : std::nullopt;
    if (!all || classNumber < 1)
        return rows;
    for (const QByteArray& bytes : *all) {
        const ClassEnrolment classes = StudentRecord::classesIn(bytes);
        // The search starts at slot 1, since slot 0 does not hold a class number. Only the
        // enrolment has been decoded so far; the whole record is decoded for a match alone.
        if (std::find(classes.begin() + 1, classes.end(), classNumber) == classes.end())
            continue;
        const StudentRecord s = StudentRecord::decode(bytes);
        MeasureRow row;
        row.student = legacy::padTo(s.Name, 30).left(22) + QStringLiteral("  ") +
                      QString::number(s.Number).rightJustified(5, QLatin1Char(' '));
        // A cell holds the measurement without the blanks that fill its four
        // characters: a blank filler would leave the editor no room to type in.
        for (std::size_t k = 0; k < row.values.size(); ++k)
            row.values[k] = legacy::rtrim(s.Measurements[k]);
        rows << row;
    }
    // The text begins with the name, so namesakes fall in number order: "   42" comes before "
    // 107", as a blank sorts below a digit.
    std::stable_sort(rows.begin(), rows.end(), [](const MeasureRow& a, const MeasureRow& b) {
        return QString::compare(a.student, b.student, Qt::CaseInsensitive) < 0;
    });
    return rows;
}

std::optional<QString> MeasurementTyped(const QString& text) {
    for (const QChar c : text) {
        if (!c.isPrint())
            return std::nullopt;
    }
    return text;
}

bool MeasurementsDiffer(const QList<MeasureRow>& grid, const QList<MeasureRow>& saved) {
    if (grid.size() != saved.size())
        return true;
    // Both sides are brought to the stored form: "34.25" and "34.2" both become "34.2" and count
    // as equal.
    const auto stored = [](const QString& value) { return legacy::padTo(value, 4); };
    for (qsizetype i = 0; i < grid.size(); ++i) {
        if (grid[i].student != saved[i].student)
            return true;
        for (std::size_t k = 0; k < grid[i].values.size(); ++k)
            if (stored(grid[i].values[k]) != stored(saved[i].values[k]))
                return true;
    }
    return false;
}

// The counterpart of the five-character number that ClassMeasureRows appends: a text ending in "
// 42" gives 42.
int MeasureRowNumber(const QString& student) {
    return static_cast<int>(legacy::Val(student.right(5)));
}

MeasureSave SaveClassMeasurements(AppContext& ctx, const QList<MeasureRow>& rows) {
    ProgramState& st = ctx.state;
    // Positions are collected for all rows before the first write, and positions[i] belongs to
    // rows[i] in the second loop.
    QList<int> positions;
    for (const MeasureRow& row : rows) {
        const int number = MeasureRowNumber(row.student);
        const int pos = StudentPosition(st, number);
        if (pos == 0) {
            // Set before the message, which is passed nothing but ctx.
            st.handOver.SelectedNumber = number;
            RecordNotFoundMessage(ctx);
            ctx.dialogs().beep();
            return MeasureSave::NotFound;
        }
        positions << pos;
    }
    auto& file = st.files.StudentFile;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int pos = positions[i];
        auto bytes = file ? file->read(pos) : std::nullopt;
        if (!bytes) {
            LogStudentFileProblem(ctx, QStringLiteral("read record %1 of").arg(pos),
                                  file ? file->errorString() : QString());
            return MeasureSave::EndProgram;
        }
        // Measurement k goes to the four bytes from kMeasurementsAt + 4 * k, so k = 8 starts 32
        // bytes in and 36 bytes change in all. The rest of the record goes back as it was just
        // read.
        for (int k = 0; k < 9; ++k)
            codec::putText(*bytes, kMeasurementsAt + 4 * k, 4,
                           rows[i].values[static_cast<std::size_t>(k)]);
        // A failure stops the loop at once; rows before this one are already in the file.
        if (!file->write(pos, *bytes)) {
            LogStudentFileProblem(ctx, QStringLiteral("write record %1 of").arg(pos),
                                  file->errorString());
            return MeasureSave::EndProgram;
        }
    }
    return MeasureSave::Saved;
}

} // namespace bv
