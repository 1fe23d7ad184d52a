#include "namesenv.h"
#include "namesfile/contacts.h"
#include "namesfile/windows/frmSRD.h"
#include "support/menukeys.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace bv;
using namespace bv::test;

namespace {

// Every file of the names file's folder, by name.
QMap<QString, QByteArray> NamesFolderFiles(const NamesEnv& e) {
    QMap<QString, QByteArray> out;
    const QDir dir(e.names.NonStudFolder);
    for (const QString& name : dir.entryList(QDir::Files))
        out.insert(name, e.school.readFile(dir.filePath(name)));
    return out;
}

// The record window shown and active, the caret at the end of one of its boxes.
void ShowWithCaretAtEnd(names::frmSRD& w, QLineEdit* box) {
    w.Form_Load();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    box->setFocus();
    box->end(false);
}

} // namespace

// A menu of the record window opened by its access key and closed by Esc:
// what is typed next goes on at the caret of the box that had it, the shown
// person's address, and is saved there when the box is left; no menu item
// runs (Previous Person, Permanently Delete, Transfer, the bulk mail), no
// other record and no other file changes. So with a screen reader's bus
// handing the keys on.
TEST(NamesRecordWindowMenuKeys, TypingAfterEscClosedAMenuGoesOnInTheBoxThatHadTheCaret) {
    for (const bool bus : {false, true}) {
        for (const Qt::Key menu : {Qt::Key_G, Qt::Key_O, Qt::Key_E}) {
            SCOPED_TRACE(QString("Alt+%1%2")
                             .arg(QKeySequence(menu).toString(), bus ? ", the bus running" : "")
                             .toStdString());
            NamesEnv e;
            // In name order Baker (2), Smith (1): Baker is shown.
            NonStudRecord baker = contact(20, "Baker, Bo");
            baker.Address = "4 Oak Ave";
            const QList<NonStudRecord> people{contact(10, "Smith, Jo"), baker};
            e.writeContacts(people);
            OpenNamesFile(e.nc);
            names::frmSRD w(e.nc);
            QLineEdit* address = w.txtSRD[0];
            ShowWithCaretAtEnd(w, address);
            const auto filesBefore = NamesFolderFiles(e);
            TypeAfterEscClosedAMenu(address, menu, " Apt 2", bus, [&] {
                EXPECT_EQ(address->text(), "4 Oak Ave Apt 2");
                EXPECT_EQ(w.cboName->currentText(), "Baker, Bo");
            });

            const QList<NonStudRecord> stored = e.contacts();
            ASSERT_EQ(stored.size(), people.size());
            NonStudRecord expected = baker;
            expected.Address = "4 Oak Ave Apt 2";
            EXPECT_EQ(stored[0].encode(), people[0].encode());
            EXPECT_EQ(stored[1].encode(), expected.encode());
            ExpectNoOtherFileChanged(filesBefore, NamesFolderFiles(e), "NonStuds.DAT");
            e.fakes.dialogs.verifyAllUsed();
        }
    }
}

// The bulk mail left at its Subject box by Esc gives the keys back to the box
// that had them, at its caret: what is typed next goes on there, not into the
// name box at the top.
TEST(NamesRecordWindowMenuKeys, TypingAfterTheBulkMailsSubjectWasLeftGoesOnInTheBox) {
    NamesEnv e;
    e.state.mail.MailServer = QStringLiteral("smtp.school.example");
    e.state.mail.FromAddress = QStringLiteral("office@school.example");
    NonStudRecord baker = contact(20, "Baker, Bo");
    baker.EMail = QStringLiteral("bo@example.com");
    e.writeContacts({baker});
    OpenNamesFile(e.nc);
    names::frmSRD w(e.nc);
    QLineEdit* city = w.txtSRD[1];
    ShowWithCaretAtEnd(w, city);
    e.fakes.dialogs.expectInput("Brelvano E-Mail - Subject", std::nullopt);
    ChordAsX(city, Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }, 1000));
    TypeAsX("2");
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_TRUE(w.isEnabled());
    ASSERT_EQ(QApplication::focusWidget(), city);
    TypeAsX(" W");
    EXPECT_EQ(city->text(), "Springfield W");
    EXPECT_EQ(w.cboName->currentText(), "Baker, Bo");
    // Still the box in hand: leaving it saves what it shows.
    KeyAsX(city, Qt::Key_Tab);
    ASSERT_EQ(e.contacts().size(), 1);
    EXPECT_EQ(e.contacts()[0].City.trimmed(), "Springfield W");
}
