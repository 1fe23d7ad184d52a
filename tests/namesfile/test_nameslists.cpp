/*
 * Checks what the names file shows, prints and exports from its contacts: the grid and its
 * selections by code, master lists, text and e-mail files, and address labels. Two environments
 * write known contacts and build the name order that the lists and labels read. Some tests call
 * the list builders directly, while others open the windows and press their controls or keys.
 * Message boxes are answered from a queue filled beforehand, and paper and clipboard are recorded
 * for comparison. The expected values depend on the few contacts written by the environments, so a
 * change to those contacts reaches many tests.
 */
#include "core/files/fileproblem.h"
#include "core/files/layouts/nonstudrecord.h"
#include "core/labelsheet.h"
#include "core/windows/frmBrowse.h"
#include "namesfile/contacts.h"
#include "namesfile/nameslabels.h"
#include "namesfile/nameslists.h"
#include "namesfile/windows/frmLabels.h"
#include "namesfile/windows/frmLists.h"
#include "namesfile/windows/frmMainMenu.h"
#include "namesfile/windows/frmSRD.h"
#include "namesenv.h"
#include "platform/qt/gridcontrol.h"
#include "support/typing.h"
#include "support/wholeentries.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace bv;
using bv::platform::Answer;
using bv::test::contact;
using bv::test::NamesEnv;
using Kind = bv::test::RecordingCanvas::Kind;

namespace {

// The guardian takes the surname, the part before the comma: "Baker-Smith, Jo" gives "Pat
// Baker-Smith". A contact without an address gets "--", which the e-mail lists treat as no
// address.
NonStudRecord person(int number, const QString& name, const QString& codes, const QString& email = {}) {
    NonStudRecord r = contact(number, name);
    r.Codes = codes;
    r.EMail = email.isEmpty() ? QStringLiteral("--") : email;
    r.Guardian = "Pat " + name.left(name.indexOf(','));
    return r;
}

// Five contacts in file order; two share the number 10.
struct ListsEnv : NamesEnv {
    // Records count from 1 in the order written: Smith 1, Baker-Smith 2, Cole 3, Adams 4, Zane 5.
    // Cole has the code t, which marks a contact as temporarily deleted, and Zane has the number 0
    // and no e-mail address. The contacts have to be written before the three calls that build the
    // name list, the name order and the number table from them.
    ListsEnv() {
        state.print.PrinterFonts = fakes.printing.fontNames();
        state.print.PrintFontName = "Courier New";
        state.print.PrintFontSize = 10;
        writeContacts({person(10, "Smith, Jo", "AB", "jo@example.com"),
                       person(10, "Baker-Smith, Jo", "B", "bs@example.com"),
                       person(30, "Cole, Ann", "t", "ann@example.com"),
                       person(40, "Adams, \"Tex\" Lee", "%", "tex@example.com"),
                       person(0, "Zane, Al", "BA")});
        FillNameList(nc);
        BuildNameOrder(nc);
        BuildNumberTable(nc);
    }
    std::vector<NonStudRecord> byName() { return *ReadContacts(nc, true); }
    std::vector<NonStudRecord> inFileOrder() { return *ReadContacts(nc, false); }
    // ReadContacts fills positions alongside the contacts, so a row can lead back to its own
    // record even though the rows are in name order. A null selection means the plain list, which
    // is not the same as a selection with four empty boxes.
    QStringList rowNames(const CodeSelection* selection) {
        std::vector<int> positions;
        const auto contacts = *ReadContacts(nc, true, &positions);
        QStringList out;
        for (const ContactRow& r : ContactGridRows(contacts, positions, selection))
            out << r.name;
        return out;
    }
    // The printed texts without empty ones.
    QStringList printed() const {
        QStringList out;
        for (const auto& t : fakes.printing.lastDocument().items(Kind::Text))
            out << t.text;
        return out;
    }
};

// Boxes without a code stay empty. The list may hold at most four codes, the size of the array.
CodeSelection selection(QStringList codes, bool orChosen) {
    std::array<QString, 4> boxes;
    for (int i = 0; i < codes.size(); ++i)
        boxes[std::size_t(i)] = codes[i];
    return CodeSelection::FromBoxes(boxes, orChosen);
}

} // namespace

TEST(NamesLists, GridRowsAllAndByCodes) {
    ListsEnv e;
    EXPECT_EQ(e.rowNames(nullptr),
              (QStringList{"Adams, \"Tex\" Lee", "Baker-Smith, Jo", "Smith, Jo", "Zane, Al"}));
    struct Case {
        QStringList codes;
        bool orChosen;
        QStringList names;
    };
    // A box is matched as a run of letters: "AB" finds Smith (AB) but not Zane (BA), while A and B
    // in two boxes find both. Case counts, so b finds nobody. With all boxes empty, And lets
    // everyone through, the deleted Cole included, and Or lets nobody through. Cole appears when t
    // is asked for, but not in the plain list above.
    const QList<Case> cases{
        {{"t"}, false, {"Cole, Ann"}},
        {{}, false, {"Adams, \"Tex\" Lee", "Baker-Smith, Jo", "Cole, Ann", "Smith, Jo", "Zane, Al"}},
        {{}, true, {}},
        {{"AB"}, false, {"Smith, Jo"}},
        {{"A", "B"}, false, {"Smith, Jo", "Zane, Al"}},
        {{"A", "t"}, true, {"Cole, Ann", "Smith, Jo", "Zane, Al"}},
        {{"%"}, false, {"Adams, \"Tex\" Lee"}},
        {{"b"}, false, {}},
    };
    for (const Case& c : cases) {
        const CodeSelection s = selection(c.codes, c.orChosen);
        EXPECT_EQ(e.rowNames(&s), c.names) << c.codes.join(",").toStdString() << c.orChosen;
    }
}

// A row goes to its own contact, also when another contact has its number;
// a row numbered 0 does nothing.
TEST(NamesLists, GridClickGoesToThatRowsContact) {
    ListsEnv e;
    names::frmSRD records(e.nc);
    records.Form_Load();
    names::frmLists lists(e.nc);
    lists.Form_Load();
    QSignalSpy back(&lists, &names::frmLists::closedToRecords);
    platform::GridControl* grid = lists.ListViewStudents;
    // One heading row and four contacts; Cole is temporarily deleted and has no row.
    ASSERT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->textMatrix(4, 0), "00000");
    lists.gridRowClicked(4);
    EXPECT_EQ(back.count(), 0);
    // Row 2: Baker-Smith, number 10 like Smith (record 1) before it.
    EXPECT_EQ(grid->textMatrix(2, 1), "Baker-Smith, Jo");
    // The record window is connected after the click on the row numbered 0, so what it shows
    // afterwards comes from the click on row 2 alone.
    QObject::connect(&lists, &names::frmLists::closedToRecords, &records, &names::frmSRD::ReturnFromList);
    lists.gridRowClicked(2);
    EXPECT_EQ(back.count(), 1);
    // Looking up number 10 could end at Smith, record 1; the row has to carry its record position
    // to reach record 2.
    EXPECT_EQ(e.nc.names.CurrentRecord, 2);
    EXPECT_EQ(records.cboName->currentText(), "Baker-Smith, Jo");
}

// Each list's lines on the recording canvas, and the floor of
// HorizontalAdjust that stays for the next job.
TEST(NamesLists, PrintedMasterLists) {
    struct Case {
        int list;
        bool byCodes;
        int adjustAfter;
        QString heading;
        QString firstLine;
    };
    const QString smith = legacy::padTo("Smith, Jo", 30);
    // Adams comes first by name but has only the code %, so the lists by code A start with Smith.
    // The columns differ from list to list: the name is padded to 30 in list 1 and to 24 in list
    // 2, and cut to 27 in list 3.
    const QList<Case> cases{
        {1, false, -5, "Name" + QString(22, ' ') + "Code", legacy::padTo("Adams, \"Tex\" Lee", 30) + "  %   "},
        {1, true, -5, "Name" + QString(22, ' ') + "Code", smith + "AB  "},
        {2, false, -1, "Name" + QString(15, ' ') + "Guardian" + QString(23, ' ') + "Address",
         legacy::padTo("Adams, \"Tex\" Lee", 24) + " " + legacy::padTo("Pat Adams", 30) + " " +
             legacy::padTo("12 Elm St", 30) + " " + legacy::padTo("Springfield", 15) + " IL   62701     "},
        {3, true, -7,
         "Name" + QString(16, ' ') + "Code  Guardian" + QString(23, ' ') + "Phone 1      Phone 2      Phone 3",
         smith.left(27) + " AB    " + legacy::padTo("Pat Smith", 30) + " 555-0101     --           --          "},
    };
    for (const Case& c : cases) {
        ListsEnv e;
        // The adjustment starts below the floor of all three lists, so each job has to raise it:
        // -8 becomes -5, -1 or -7.
        e.state.print.HorizontalAdjust = -8;
        e.state.print.ReportTitle = "Kellory - Master List";
        const CodeSelection s = selection({"A"}, false);
        e.fakes.dialogs.expectMessage("BVW Ok . . .", Answer::OK, "Operation complete.");
        PrintMasterList(e.nc, c.list, c.byCodes ? &s : nullptr);
        EXPECT_EQ(e.state.print.HorizontalAdjust, c.adjustAfter) << c.list;
        const QStringList texts = e.printed();
        // Lines are checked by their place after the heading, so whatever is printed above it does
        // not matter.
        const int h = texts.indexOf(c.heading);
        ASSERT_GE(h, 0) << c.list << " " << texts.join("|").toStdString();
        if (c.byCodes) {
            // All four boxes are named in the line, and an empty one prints as a single space
            // between its neighbours.
            EXPECT_EQ(texts.at(h + 1), "(Selected List by Code: A and   and   and  .)");
            EXPECT_EQ(texts.at(h + 2), c.firstLine);
            EXPECT_FALSE(texts.contains(legacy::padTo("Cole, Ann", 30) + "t   "));
        } else {
            EXPECT_EQ(texts.at(h + 1), c.firstLine);
            // The line Cole would have had is built with the same function as the printed ones, so
            // its absence means the contact was left out and not merely laid out differently.
            EXPECT_FALSE(texts.contains(MasterListLine(c.list, false, person(30, "Cole, Ann", "t"))));
        }
    }
}

TEST(NamesLists, TextFilesAndClipboard) {
    ListsEnv e;
    const auto byName = e.byName();
    const ContactTextFile two = BuildContactTextFile(byName, 2);
    ASSERT_TRUE(WriteLinesOrReport(e.ctx, ContactTextFilePath(e.names, 2), two.fileLines));
    const QByteArray file = e.school.readFile(e.school.inData("NonStud/NonStud2.TXT"));
    // The name is turned round at the comma, with quotes inside it kept as they are: Adams, "Tex"
    // Lee becomes "Tex" Lee Adams.
    EXPECT_TRUE(file.startsWith("\"Tex\" Lee Adams\r\n12 Elm St\r\nSpringfield IL 62701\r\n\r\n"))
        << file.toStdString();
    // Four lines for each of five contacts make 20 line ends, so the temporarily deleted Cole is
    // in this file too.
    EXPECT_EQ(file.count("\r\n"), 5 * 4);
    // The clipboard has its own form: tabs between the fields, two spaces before the postal code
    // where the file has one, and records ended by line feed and then carriage return, the reverse
    // of the file.
    EXPECT_TRUE(two.clipboard.text().startsWith(
        "\"Tex\" Lee Adams\t12 Elm St\tSpringfield IL  62701\n\rJo Baker-Smith\t"));
    const ContactTextFile three = BuildContactTextFile(byName, 3);
    // File 3 is addressed to the guardian and closes an entry with a line of one space, where file
    // 2 has an empty line. File 1 holds the name alone, followed by an empty line.
    EXPECT_EQ(three.fileLines.mid(0, 4),
              (QStringList{"Pat Adams", "12 Elm St", "Springfield IL 62701", " "}));
    EXPECT_EQ(BuildContactTextFile(byName, 1).fileLines.mid(0, 2), (QStringList{"\"Tex\" Lee Adams", ""}));
}

// A double quote inside a value is doubled; temporarily deleted contacts count.
TEST(NamesLists, EMailFileInFileOrder) {
    ListsEnv e;
    const ContactTextFile f = BuildEMailFile(e.inFileOrder());
    ASSERT_TRUE(WriteLinesOrReport(e.ctx, EMailFilePath(e.state), f.fileLines));
    // Four entries come from five contacts: Zane has "--" for an address and is left out, while
    // the deleted Cole stays in.
    EXPECT_EQ(e.school.readFile(e.school.inData("EMailNonStud.TXT")),
              QByteArray("\"Smith, Jo\",\"jo@example.com\"\r\n"
                         "\"Baker-Smith, Jo\",\"bs@example.com\"\r\n"
                         "\"Cole, Ann\",\"ann@example.com\"\r\n"
                         "\"Adams, \"\"Tex\"\" Lee\",\"tex@example.com\"\r\n"));
    // The clipboard text is not quoted, so the quotes round Tex stay single here.
    EXPECT_EQ(f.clipboard.text(), "Smith, Jo\tjo@example.com\n\rBaker-Smith, Jo\tbs@example.com\n\r"
                                  "Cole, Ann\tann@example.com\n\rAdams, \"Tex\" Lee\ttex@example.com\n\r");
}

// The window sets the clipboard once, with the whole text.
TEST(NamesLists, TextFileFromTheWindowSetsTheClipboardOnce) {
    ListsEnv e;
    names::frmLists lists(e.nc);
    lists.Form_Load();
    // The first box asks whether to go on and the second reports the end, so two answers are
    // queued for one menu click.
    e.fakes.dialogs.expectMessage("Make ASCII Text File", Answer::Yes, "names and addresses.")
        .expectMessage("BVW Ok . . .");
    lists.mnuAsciiFile_Click(2);
    EXPECT_EQ(e.fakes.clipboard.history().size(), 1);
    EXPECT_EQ(e.fakes.clipboard.text().count("\n\r"), 5);
    e.fakes.dialogs.expectMessage("Make ASCII Text File", Answer::No);
    // The file is removed first, so that its absence after the answer No proves that nothing was
    // written.
    QFile::remove(e.school.inData("NonStud/NonStud1.TXT"));
    lists.mnuAsciiFile_Click(1);
    EXPECT_FALSE(QFile::exists(e.school.inData("NonStud/NonStud1.TXT")));
}

// The box names the file exactly as it is written, where it is written.
TEST(NamesLists, TheEMailTextFileBoxNamesTheFileWritten) {
    ListsEnv e;
    names::frmLists lists(e.nc);
    lists.Form_Load();
    e.fakes.dialogs.expectMessage("EMail Text File", Answer::OK, "The location and name of this file will be:")
        .expectMessage("BVW Ok . . .");
    lists.mnuEmailASCII_Click();
    e.fakes.dialogs.verifyAllUsed();
    const auto& shown = e.fakes.dialogs.shown();
    // The menu click shows two boxes, so the one that names the file is looked up by its title.
    const auto box = std::find_if(shown.begin(), shown.end(), [](const auto& b) { return b.title == "EMail Text File"; });
    ASSERT_NE(box, shown.end());
    // The path is the second line of the box, set in by five spaces. value(1) gives an empty
    // string if the box has one line, and the comparison then fails without a crash.
    const QString named = box->text.split("\r\n").value(1);
    EXPECT_EQ(named, "     " + e.school.inData("EMailNonStud.TXT"));
    EXPECT_TRUE(QFileInfo(named.trimmed()).isFile()) << named.toStdString();
}

TEST(NamesLists, EMailDisplayAndPrintIndent) {
    for (double size : {10.0, 12.0}) {
        ListsEnv e;
        e.state.print.PrintFontSize = size;
        // The contacts go in by file order and the lines come out by name, Adams first. A line is
        // two spaces, the name padded to 30, one space and the address padded to 52, which makes
        // 85 characters.
        const QStringList lines = EMailDisplayLines(e.inFileOrder());
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[0], "  " + legacy::padTo("Adams, \"Tex\" Lee", 30) + " " +
                                legacy::padTo("tex@example.com", 52));
        e.fakes.dialogs.expectMessage("BVW Ok . . .");
        PrintEMailList(e.nc, lines);
        // The larger font gets the smaller indent: 9 spaces at 12 points, 13 at 10 points.
        const QString indent(size == 12 ? 9 : 13, ' ');
        EXPECT_TRUE(e.printed().contains(indent + lines[1])) << size;
    }
}

// The window's e-mail list shows each entry whole: a name of 30 characters and
// an address of the field's full 52, without scrolling sideways, and the
// window stays on the screen.
TEST(NamesLists, EMailListShowsWholeAddresses) {
    ListsEnv e;
    // The text has 54 characters and is cut to 52, the full width of the field.
    const QString longest = QString("abbott.longname.for.the.whole.field@example-school.org").left(52);
    ASSERT_EQ(longest.size(), 52);
    e.writeContacts({person(1, "Abbott-Featherstonehaugh, Alexa", "A", longest),
                     person(2, "Smith, Jo", "B", "jo@example.com")});
    // The environment built its lists for the five contacts it wrote. After other contacts are
    // written, all three have to be built again, or they would still describe the old file.
    FillNameList(e.nc);
    BuildNameOrder(e.nc);
    BuildNumberTable(e.nc);
    names::frmLists lists(e.nc);
    lists.Form_Load();
    e.fakes.dialogs.expectMessage("E-Mail Addresses", Answer::No, "Send this list to your printer?");
    lists.mnuEmailDisplayPrint_Click();
    QListWidget* list = lists.lstEMail;
    ASSERT_TRUE(list->isVisible());
    // Pending layout work has to finish before the items are measured.
    QCoreApplication::processEvents();
    ASSERT_EQ(list->count(), 2);
    const QFontMetrics fm(list->font());
    // An item passes if it is at least as wide as its text and ends inside the visible part of the
    // list. The first check alone would also hold for a list that has to be scrolled.
    for (int i = 0; i < list->count(); ++i) {
        SCOPED_TRACE(i);
        const QRect r = list->visualItemRect(list->item(i));
        EXPECT_GE(r.width(), fm.horizontalAdvance(list->item(i)->text()));
        EXPECT_LE(r.right(), list->viewport()->width());
    }
    EXPECT_TRUE(list->item(0)->text().contains(longest));
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(lists.frameGeometry().width(), screen.width());
}

TEST(NamesLists, DeletedListAndAnalysis) {
    ListsEnv e;
    QFile::remove(e.school.inData("NonStud/XNonStud.DAT"));
    // Asking for the deleted names creates the file if it is absent, and the answer is then an
    // empty list.
    EXPECT_TRUE(DeletedNames(e.nc).isEmpty());
    EXPECT_TRUE(QFile::exists(e.school.inData("NonStud/XNonStud.DAT")));
    e.school.writeFile(e.school.inData("NonStud/XNonStud.DAT"),
                       "\"Gone, Al - Sep 01 2024\"\r\n\"Left, Bo - Sep 02 2024\"\r\n");
    // The quotes round a line belong to the file format and do not reach the list.
    EXPECT_EQ(DeletedNames(e.nc), (QStringList{"Gone, Al - Sep 01 2024", "Left, Bo - Sep 02 2024"}));
    // The contact with code t is taken off the total: 5 - 1 = 4 active. The caller chooses the
    // line end, here a carriage return and a line feed.
    EXPECT_EQ(RecordAnalysisText(e.inFileOrder(), "\r\n"),
              "You have a total of 5 Records.\r\n\r\nOf those, 1 are Temporarily Deleted.\r\n\r\n"
              "Therefore, you have 4 Active Records.");
}

// --- labels ---------------------------------------------------------------

namespace {

struct LabelsEnv : NamesEnv {
    // The two-digit number keeps name order equal to file order for up to 100 contacts: Name02
    // sorts before Name10, where Name2 would not. Label i therefore belongs to contact i, counted
    // from 0.
    explicit LabelsEnv(int count) {
        QList<NonStudRecord> all;
        for (int i = 0; i < count; ++i)
            all << person(i + 1, QStringLiteral("Name%1, Al").arg(i, 2, 10, QChar('0')), "A");
        writeContacts(all);
        FillNameList(nc);
        BuildNameOrder(nc);
    }
    // The addressee texts of the document, with their positions.
    std::vector<test::RecordingCanvas::Item> addressees() const {
        std::vector<test::RecordingCanvas::Item> out;
        for (const auto& t : fakes.printing.lastDocument().items(Kind::Text))
            if (t.text.startsWith("Al Name") || t.text.startsWith("Pat "))
                out.push_back(t);
        return out;
    }
};

} // namespace

TEST(NamesLabels, StocksTurnColumnsAndPages) {
    struct Case {
        LabelKind kind;
        int count;
        int columns;
        int perPage;
    };
    // The counts go past one full page or run: 25 labels on pages of 20, 31 on pages of 30, 12 in
    // runs of 11. The label with index perPage is thus the first one after the turn.
    for (const Case& c : {Case{LabelKind::OneByFour, 25, 2, 20}, Case{LabelKind::OneByTwoFiveEighths, 31, 3, 30},
                          Case{LabelKind::Continuous, 12, 1, 11}}) {
        LabelsEnv e(c.count);
        e.fakes.dialogs.expectMessage("Label Addressed To Guardian . . . ?", Answer::No)
            .expectMessage("BVW Ok . . .");
        ASSERT_TRUE(PrintContactLabels(e.nc, c.kind, QString()));
        const auto labels = e.addressees();
        ASSERT_EQ(int(labels.size()), c.count);
        EXPECT_EQ(labels[0].text, "Al Name00");
        // The label after a full page (or run) goes back to the first row and column.
        const auto& again = labels[std::size_t(c.perPage)];
        EXPECT_EQ(again.x, labels[0].x);
        EXPECT_EQ(again.y, labels[0].y);
        if (c.kind != LabelKind::Continuous) {
            EXPECT_EQ(again.page, 2);
        }
        // Labels fill a column downwards, ten to a column, so index 10 is the top of the second
        // column.
        if (c.columns > 1) {
            EXPECT_GT(labels[10].x, labels[0].x);
        }
    }
}

TEST(NamesLabels, WhoGetsALabel) {
    NonStudRecord family = person(1, "Fam, Ily", "A");
    family.FamilyNumber = 3;
    NonStudRecord deleted = person(2, "Del, Ete", "t");
    NonStudRecord plain = person(3, "Pla, In", "C");
    struct Case {
        const NonStudRecord* r;
        QString codes;
        bool label;
    };
    // Without codes, members of a family and temporarily deleted contacts get no label. With
    // codes, one matching letter is enough and both kinds are let in: AB reaches the family
    // contact, who has only A. This differs from the boxes of the grid, where AB is one run of
    // letters. Case counts here too, so c does not match C.
    const QList<Case> cases{
        {&family, "", false}, {&family, "A", true}, {&deleted, "", false}, {&deleted, "t", true},
        {&plain, "", true},   {&plain, "AB", false}, {&family, "AB", true}, {&plain, "c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetsContactLabel(*c.r, c.codes), c.label)
            << c.r->Name.toStdString() << " " << c.codes.toStdString();
}

TEST(NamesLabels, AddresseeAndLines) {
    NonStudRecord r = person(1, "Smith, Jo", "A");
    // The first flag asks for the guardian. With the second one false, the guardian's name is
    // padded to 30, while the contact's own name is not padded.
    EXPECT_EQ(LabelAddressee(r, true, true), "Pat Smith");
    EXPECT_EQ(LabelAddressee(r, true, false), legacy::padTo("Pat Smith", 30));
    EXPECT_EQ(LabelAddressee(r, false, false), "Jo Smith");
    // Without a guardian, stored as "--" or as nothing, the label falls back to the contact's own
    // name.
    for (const QString& guardian : {QStringLiteral("--"), QString()}) {
        r.Guardian = guardian;
        EXPECT_EQ(LabelAddressee(r, true, false), "Jo Smith");
    }
    // A label has four lines either way. The last flag decides where the spare one goes: at the
    // top when it is false, at the bottom when it is true, so that the name moves up to the first
    // line.
    const auto all = ContactLabelLines(r, false, false);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].text, "");
    EXPECT_EQ(all[3].text, "Springfield IL  62701     ");
    const auto byCodes = ContactLabelLines(r, false, true);
    ASSERT_EQ(byCodes.size(), 4u);
    EXPECT_EQ(byCodes[0].text, "Jo Smith");
    EXPECT_EQ(byCodes[3].text, "");
}

TEST(NamesLabels, HorizontalAdjustMovesTheColumns) {
    LabelsEnv e(12);
    e.state.print.HorizontalAdjust = 2;
    e.fakes.dialogs.expectMessage("Label Addressed To Guardian . . . ?", Answer::Yes)
        .expectMessage("BVW Ok . . .");
    ASSERT_TRUE(PrintContactLabels(e.nc, LabelKind::OneByFour, QString()));
    const auto labels = e.addressees();
    ASSERT_EQ(labels.size(), 12u);
    // Index 10 starts the second column, so the columns stand 6480 - 780 = 5700 apart.
    EXPECT_EQ(labels[0].x, 780);
    EXPECT_EQ(labels[10].x, 6480);
    EXPECT_EQ(labels[0].text.trimmed(), "Pat Name00");
}

// At 14 points on 2 5/8" labels every line fits the label itself, not the
// wider spacing of the columns; a line that fits stays at the chosen size.
TEST(NamesLabels, LinesFitTheLabelsWidth) {
    // The environment starts without contacts, because this test needs longer addresses than
    // person() gives. They are written below, and the name list and order are built again from
    // them.
    LabelsEnv e(0);
    QList<NonStudRecord> all;
    for (int i = 0; i < 30; ++i) {
        NonStudRecord r = person(i + 1, QStringLiteral("Name%1, Al").arg(i, 2, 10, QChar('0')), "A");
        r.Address = "4512 Old Pleasant Plains Rd"; // 27 characters
        r.City = "Pleasant Plains";
        r.State = "IL";
        r.PostalCode = "62677";
        all << r;
    }
    e.writeContacts(all);
    FillNameList(e.nc);
    BuildNameOrder(e.nc);
    e.state.print.PrintFontName = "Courier New";
    e.state.print.PrintFontSize = 14;
    e.fakes.dialogs.expectMessage("Label Addressed To Guardian . . . ?", Answer::No)
        .expectMessage("BVW Ok . . .");
    ASSERT_TRUE(PrintContactLabels(e.nc, LabelKind::OneByTwoFiveEighths, QString()));
    // The label is 2.625 * 1440 = 3780 twips wide. A Courier New character is 0.6 of the font size
    // wide, so 27 characters at 14 points need about 27 * 8.4 * 20 = 4536 twips, and the address
    // has to be printed smaller.
    const double labelWidth = 2.625 * 1440;
    int lines = 0;
    for (const auto& t : e.fakes.printing.lastDocument().items(Kind::Text)) {
        // Padding at the end of a line leaves no ink, so it does not count towards the width.
        const QString text = legacy::rtrim(t.text);
        if (text.isEmpty())
            continue;
        ++lines;
        // A fresh canvas set to the font the line was printed in measures the text as it stood on
        // the paper.
        test::RecordingCanvas probe;
        probe.setFontName(t.fontName);
        probe.setFontSize(t.fontSize);
        EXPECT_LE(probe.textWidth(text), labelWidth)
            << text.toStdString() << " at " << t.fontSize << " points, x " << t.x;
        if (text == "Al Name00") {
            EXPECT_EQ(t.fontSize, 14);
        }
    }
    // Thirty labels of three filled lines, name, address and city, make 90. The count also makes
    // sure that the checks in the loop really ran.
    EXPECT_EQ(lines, 90);
}

TEST(NamesLabels, WindowRefusesEmptyCodesAndCancels) {
    LabelsEnv e(3);
    names::frmLabels w(e.nc);
    EXPECT_EQ(w.windowTitle(), "Printing Labels");
    EXPECT_TRUE(w.optType[1]->isChecked());
    w.chkCodes->setChecked(true);
    // setChecked does not send the clicked signal, so the handler is called by hand.
    w.chkCodes_Click();
    // The queue serves three clicks on OK. The first finds the code box empty and is refused, the
    // second is cancelled at the ready box, and the third passes that box and is cancelled at the
    // question about guardians.
    e.fakes.dialogs.expectMessage("Selection Problem", Answer::OK, "you must enter at least one code.")
        .expectMessage("Ready to Print Labels", Answer::Cancel, "Horizontal Adjustment:  0")
        .expectMessage("Ready to Print Labels", Answer::OK)
        .expectMessage("Label Addressed To Guardian . . . ?", Answer::Cancel);
    w.cmdOk_Click();
    w.txtCodes->setText("A");
    w.cmdOk_Click();
    w.cmdOk_Click();
    // None of the three ways out may leave a started document behind.
    EXPECT_TRUE(e.fakes.printing.documents().empty());
}

TEST(NamesLabels, MailingButtonOpensTheWindow) {
    LabelsEnv e(2);
    OpenNamesFile(e.nc);
    names::frmMainMenu main(e.nc);
    // Button 15 opens the labels and button 10, further down, the lists. The main menu is disabled
    // while either window is open and comes back when it closes.
    main.cmdMenu_Click(15);
    ASSERT_NE(main.labels(), nullptr);
    EXPECT_FALSE(main.isEnabled());
    EXPECT_EQ(main.labels()->windowTitle(), "Printing Labels");
    main.labels()->btnEsc_Click();
    EXPECT_TRUE(main.isEnabled());
    main.cmdMenu_Click(10);
    ASSERT_NE(main.lists(), nullptr);
    EXPECT_EQ(main.lists()->windowTitle(), "Lists of Kellory");
    main.lists()->CloseListsWindow();
    EXPECT_TRUE(main.isEnabled());
}

// The window opens centred on the screen, and the grid's "ID Number" heading
// stands whole in its column.
TEST(NamesLists, WindowCentredAndHeadingWhole) {
    ListsEnv e;
    names::frmLists lists(e.nc);
    lists.Form_Load();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The rectangle is made of the position and the inner size, so the border counts on neither
    // side; 2 pixels allow for rounding.
    const QRect frame(lists.pos(), lists.size());
    EXPECT_NEAR(frame.center().x(), screen.center().x(), 2);
    EXPECT_NEAR(frame.center().y(), screen.center().y(), 2);
    platform::GridControl* grid = lists.ListViewStudents;
    EXPECT_EQ(grid->textMatrix(0, 0), "ID Number");
    // The 12 pixels above the bare text width leave room for the margins of the cell.
    EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance("ID Number") + 12);
}

// A name of the field's full 30 letters shows whole, never cut with "...":
// each column of the grid as wide as its texts, in the grid of all contacts
// and in a grid by codes, without a sideways scroll bar.
TEST(NamesLists, GridShowsWholeNames) {
    ListsEnv e;
    const QString longest = QStringLiteral("Featherstonehaugh, Maximiliana");
    ASSERT_EQ(longest.size(), 30);
    e.writeContacts({person(1, longest, "A"), person(2, "Smith, Jo", "B")});
    FillNameList(e.nc);
    BuildNameOrder(e.nc);
    BuildNumberTable(e.nc);
    names::frmLists lists(e.nc);
    lists.Form_Load();
    // The columns are measured below, which needs the sizes of a window that is really on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lists));
    platform::GridControl* grid = lists.ListViewStudents;
    ASSERT_EQ(grid->textMatrix(1, 1), longest);
    bv::test::ExpectWholeColumns(grid, &lists);
    lists.mnuDisplayCodes_Click();
    lists.txtCode[0]->setText("A");
    lists.cmdOk_Click();
    QCoreApplication::processEvents();
    // The heading and the one contact with code A: the grid has been filled again, so its widths
    // are checked a second time.
    ASSERT_EQ(grid->rows(), 2);
    ASSERT_EQ(grid->textMatrix(1, 1), longest);
    bv::test::ExpectWholeColumns(grid, &lists);
}

// The item was disabled; the names file browses its own folder and any level deletes.
TEST(NamesLists, BrowseShowsTheNamesFolderAndComesBack) {
    ListsEnv e;
    // The lowest-looking rights are not the point here; what counts is that the delete button
    // below works under this access state.
    e.state.access = AccessState{1, false};
    const QString sent = QDir(e.names.NonStudFolder).filePath("E-Mails Sent");
    ASSERT_TRUE(QDir().mkpath(sent));
    const QString letter = QDir(sent).filePath("Letter.tmp");
    {
        QFile f(letter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Dear Jo\r\n");
    }
    names::frmLists lists(e.nc);
    lists.Form_Load();
    lists.mnuBrowse_Click();
    frmBrowse* w = nullptr;
    // The lists window gives no pointer to the browse window, so it is looked for among the
    // top-level windows, taking one that is visible.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<frmBrowse*>(t); b && b->isVisible())
            w = b;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Browse Kellory");
    EXPECT_FALSE(lists.isEnabled());
    EXPECT_FALSE(w->cmdHelp->isVisibleTo(w)); // no help topic of its own
    QTreeWidgetItem* root = w->TreeView1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == "E-Mails Sent")
            node = root->child(i);
    ASSERT_NE(node, nullptr);
    // Making an item current in code is not a click, so the handler is called as well. The same is
    // done for the file in the list below.
    w->TreeView1->setCurrentItem(node);
    w->TreeView1_NodeClick(node);
    ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
    QTreeWidgetItem* item = w->ListView1->topLevelItem(0);
    w->ListView1->setCurrentItem(item);
    w->ListView1_Click(item);
    ASSERT_TRUE(w->cmdDeleteFile->isEnabled());
    // The first box asks before the file is deleted, and the second confirms it.
    e.fakes.dialogs.expectMessage("Delete An E-Mail File?", Answer::Yes);
    e.fakes.dialogs.expectMessage("Deleted");
    w->cmdDeleteFile_Click();
    e.fakes.dialogs.verifyAllUsed();
    EXPECT_FALSE(QFile::exists(letter));
    w->cmdEscape_Click();
    // Closing may leave deletions posted, and they are delivered here before the lists window is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(lists.isEnabled());
}

// The grid opens with the keys on its first contact. Enter and Space on a row
// do what a click on it does: the record window shows that row's own contact;
// on the heading row they sort by its column, as a click there does.
TEST(NamesLists, EnterAndSpaceOnARowDoWhatAClickDoes) {
    struct Case {
        const char* keys;
        QList<Qt::Key> presses;
        int record; // shown in the record window; 0: the lists window stays
        const char* firstRow;
    };
    // By name the rows are Adams, Baker-Smith, Smith and Zane, which are records 4, 2, 1 and 5.
    // Sorting at the heading goes by number, not name: Zane (0) comes first, then Baker-Smith and
    // Smith (both 10), then Adams (40). Two steps down from the heading therefore reach
    // Baker-Smith, record 2; by falling name it would be Smith.
    const QList<Case> cases{
        {"Enter", {Qt::Key_Return}, 4, "Adams, \"Tex\" Lee"},
        {"Down, Space", {Qt::Key_Down, Qt::Key_Space}, 2, "Adams, \"Tex\" Lee"},
        {"Down, Down, keypad Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, 1,
         "Adams, \"Tex\" Lee"},
        {"Up, Enter on the heading", {Qt::Key_Up, Qt::Key_Return}, 0, "Zane, Al"},
        {"the heading sorted, then a row",
         {Qt::Key_Up, Qt::Key_Space, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 2, "Zane, Al"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ListsEnv e;
        names::frmSRD records(e.nc);
        records.Form_Load();
        names::frmLists lists(e.nc);
        QObject::connect(&lists, &names::frmLists::closedToRecords, &records,
                         &names::frmSRD::ReturnFromList);
        QSignalSpy back(&lists, &names::frmLists::closedToRecords);
        lists.Form_Load();
        // Key focus belongs to the active window, so the test waits for activation before it asks
        // which widget has the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lists));
        platform::GridControl* grid = lists.ListViewStudents;
        ASSERT_EQ(QApplication::focusWidget(), grid);
        // The Enter key of the number pad carries a modifier of its own, and a handler that
        // compares modifiers strictly would miss it.
        for (Qt::Key key : c.presses)
            test::KeyAsX(grid, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // The grid can still be read after the window has closed, since closing only hides it here
        // and the object lives to the end of the round.
        EXPECT_EQ(grid->textMatrix(1, 1), QString::fromLatin1(c.firstRow));
        EXPECT_EQ(back.count(), c.record > 0 ? 1 : 0);
        EXPECT_EQ(lists.isVisible(), c.record == 0);
        if (c.record > 0) {
            EXPECT_EQ(e.nc.names.CurrentRecord, c.record);
            // Records count from 1 and the list of contacts from 0.
            EXPECT_EQ(records.cboName->currentText(),
                      e.contacts().at(c.record - 1).Name.trimmed());
        }
        EXPECT_EQ(e.fakes.dialogs.beeps(), 0);
    }
}

// Esc closes the window as its Esc button does, with the code panel shown
// too and the caret in a code box; nothing is listed or printed.
TEST(NamesLists, EscClosesTheWindowWithTheCodePanelShown) {
    ListsEnv e;
    names::frmLists lists(e.nc);
    QSignalSpy toMain(&lists, &names::frmLists::closedToMain);
    lists.Form_Load();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lists));
    lists.mnuDisplayCodes_Click();
    ASSERT_TRUE(lists.fraCodes->isVisible());
    // The caret has to be in the code box already, because the point is that Esc typed there
    // reaches the window.
    ASSERT_EQ(QApplication::focusWidget(), lists.txtCode[0]);
    test::TypeInto(lists.txtCode[0], "A");
    test::KeyAsX(lists.txtCode[0], Qt::Key_Escape);
    EXPECT_EQ(toMain.count(), 1);
    EXPECT_FALSE(lists.isVisible());
    // The A typed into the box must not start a list on the way out.
    EXPECT_TRUE(e.fakes.printing.documents().empty());
}

// Tab leaves the grid for the next control, the Esc button, which Enter then
// presses; Shift+Tab goes back to the grid on the row the keys left.
TEST(NamesLists, TabLeavesTheGridForTheEscButton) {
    ListsEnv e;
    names::frmLists lists(e.nc);
    QSignalSpy toMain(&lists, &names::frmLists::closedToMain);
    lists.Form_Load();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lists));
    platform::GridControl* grid = lists.ListViewStudents;
    ASSERT_EQ(QApplication::focusWidget(), grid);
    test::KeyAsX(grid, Qt::Key_Down);
    // The row is remembered after one step down, so that a grid which jumps back to its first row
    // when it regains the focus would be noticed.
    const int row = grid->currentRow();
    test::KeyAsX(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), lists.cmdEsc);
    // Tab must not be taken as a move between cells, so the row is compared as well as the focus.
    EXPECT_EQ(grid->currentRow(), row);
    test::KeyAsX(lists.cmdEsc, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), row);
    test::KeyAsX(grid, Qt::Key_Tab);
    // The key goes to whatever has the focus, so the window closes only if Tab really led to the
    // Esc button.
    test::KeyAsX(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(toMain.count(), 1);
    EXPECT_FALSE(lists.isVisible());
}
