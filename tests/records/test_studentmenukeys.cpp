#include "core/values/legacy.h"
#include "records/studentfields.h"
#include "records/studentschool.h"
#include "records/windows/frmSRD.h"
#include "support/menukeys.h"
#include "support/schoolenv.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

// A menu of the student window opened by its access key and closed by Esc:
// what is typed next goes on at the caret of the box that had it, the shown
// student's address, and is saved there when the box is left; no menu item
// runs (Previous Student, Permanently Delete), no other record and no other
// file changes. So with a screen reader's bus handing the keys on.
TEST(StudentWindowMenuKeys, TypingAfterEscClosedAMenuGoesOnInTheBoxThatHadTheCaret) {
    for (const bool bus : {false, true}) {
        for (const Qt::Key menu : {Qt::Key_G, Qt::Key_O}) {
            SCOPED_TRACE(QString("Alt+%1%2")
                             .arg(QKeySequence(menu).toString(), bus ? ", the bus running" : "")
                             .toStdString());
            SchoolEnv env;
            // In name order Adams (2), Baker (3), Carter (1): Adams is shown.
            const QList<StudentRecord> students{makeStudent(20, "Carter, Cal"),
                                                makeStudent(1, "Adams, Amy"),
                                                makeStudent(7, "Baker, Bo")};
            const QString path = env.school.inYearStudio("STUDENTS.DAT");
            env.school.appendRecords(path, students);
            frmSRD w(env.ctx);
            ASSERT_EQ(w.Form_Load(), Flow::Continue);
            w.show();
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            QLineEdit* address = w.txtSRD[FieldAddress];
            address->setFocus();
            address->end(false);
            const auto filesBefore = env.school.yearStudioFiles();
            TypeAfterEscClosedAMenu(address, menu, " Apt 2", bus, [&] {
                EXPECT_EQ(address->text(), "12 Oak St Apt 2");
                EXPECT_EQ(w.cboName->currentText(), "Adams, Amy");
            });

            const QList<StudentRecord> stored = env.school.readRecords<StudentRecord>(path);
            ASSERT_EQ(stored.size(), students.size());
            for (int i = 0; i < students.size(); ++i) {
                StudentRecord expected = students[i];
                if (i == 1)
                    expected.Address = legacy::padTo("12 Oak St Apt 2", 30);
                EXPECT_EQ(stored[i].encode(), expected.encode()) << "record " << i + 1;
            }
            ExpectNoOtherFileChanged(filesBefore, env.school.yearStudioFiles(), "STUDENTS.DAT");
            env.fakes.dialogs.verifyAllUsed();
        }
    }
}
