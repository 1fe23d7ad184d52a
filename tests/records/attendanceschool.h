#pragma once

#include "core/data/studentfile.h"
#include "core/files/layouts/attendancerecord.h"
#include "core/files/layouts/printfontrecord.h"
#include "records/attendance.h"
#include "records/studentlist.h"
#include "records/studentschool.h"
#include "support/schoolenv.h"

#include <QFile>
#include <initializer_list>

namespace bv::test {

// A school with attendance sheets: students, classes and ATTEND.DAT written
// through the codecs.
struct AttendanceSchool : SchoolEnv {
    QString attendPath() const { return school.inYearStudio("ATTEND.DAT"); }
    QString classPath() const { return school.inYearStudio("CLASS.DAT"); }
    QString studentsPath() const { return school.inYearStudio("STUDENTS.DAT"); }

    // A student holding the classes given, in slots 1, 2, ...
    static StudentRecord pupil(int number, const QString& name, std::initializer_list<int> classes) {
        StudentRecord s = makeStudent(number, name);
        int k = 0;
        for (int c : classes)
            s.Classes[std::size_t(++k)] = int16_t(c);
        s.Classes[0] = int16_t(k);
        return s;
    }
    void students(const QList<StudentRecord>& list) {
        school.appendRecords(studentsPath(), list);
        OpenStudentFile(ctx);
        LoadStudentNumbers(state);
        BuildStudentsByName(state);
    }
    void classes(const QList<ClassRecord>& list) {
        school.appendRecords(classPath(), list);
        state.files.ClassCount = int(list.size());
    }
    // Sheets by class number; those not given are never written (zero bytes).
    void sheets(const QList<std::pair<int, AttendanceRecord>>& list) {
        QByteArray file;
        for (const auto& [n, sheet] : list) {
            if (file.size() < n * AttendanceRecord::Length)
                file.append(QByteArray(n * AttendanceRecord::Length - file.size(), '\0'));
            file.replace((n - 1) * AttendanceRecord::Length, AttendanceRecord::Length,
                         sheet.encode());
        }
        school.writeFile(attendPath(), file);
    }
    AttendanceRecord stored(int n) const {
        const QByteArray file = school.readFile(attendPath());
        return AttendanceRecord::decode(file.mid((n - 1) * AttendanceRecord::Length,
                                                 AttendanceRecord::Length));
    }
    // A sheet with the dates and the students given; marks[s] are the marks of
    // student s on dates 1, 2, ...
    static AttendanceRecord sheet(const QStringList& dates, std::initializer_list<int> numbers,
                                  const QList<QStringList>& marks = {}) {
        AttendanceRecord r = AttendanceRecord::blank();
        for (int k = 0; k < dates.size(); ++k)
            r.Dates[std::size_t(k)] = dates[k];
        int s = 0;
        for (int n : numbers)
            r.Students[std::size_t(s++)] = int16_t(n);
        for (int i = 0; i < marks.size(); ++i)
            for (int k = 0; k < marks[i].size(); ++k)
                r.Marks[std::size_t(k)][std::size_t(i)] = legacy::padTo(marks[i][k], 2);
        return r;
    }
    // The job's font used without a question.
    void rememberFont(int jobId, double size) {
        PrintFontRecord remembered;
        remembered.PrintJobId = int16_t(-jobId);
        remembered.FontName = "Courier New";
        remembered.FontSize = float(size);
        school.appendRecords(school.inData("LastFont.Dat"), QList<PrintFontRecord>{remembered});
    }
    // No printer: the next printout goes to this PDF file.
    QString printToPdf(const QString& pdf) {
        fakes.printing.setHasPrinter(false);
        fakes.printing.setRealPdf(true);
        fakes.dialogs.expectMessage("Printer Error", platform::Answer::Yes)
            .expectSaveFile("Save Printout As", pdf);
        return pdf;
    }
    void deletedLog(const QByteArray& lines) {
        school.writeFile(school.inYearStudio("XSTUDENT.DAT"), lines);
    }
};

} // namespace bv::test
