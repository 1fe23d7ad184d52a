// The rows of the recital printouts, printed through the recital window.

#include "everyprintout.h"

#include "recital/recitalfiles.h"
#include "recital/recitaldancesschool.h"
#include "recital/windows/frmTickets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace bv::test {
namespace {

using platform::Answer;

// The recital window on performance 1 of the recital school: five dances of
// Abernathy and Calloway, Brook in dance 3; each dance with its costume and
// vendor, dance 1 with a cast of 32.
class RecitalWindow : public RecitalDancesTest {
public:
    // SetUp is called by hand because the object is made as a plain local inside a printout
    // function, where googletest does not run the fixture. The dances are rewritten on disk first,
    // then the font is started, and only then does the window open the performance, so what it
    // loads is the changed data.
    explicit RecitalWindow(const AtFont& font) {
        SetUp();
        // Each record is read back, altered and written again, so the fields not set here keep
        // what the fixture stored, among them the casts of dances 2 to 5.
        for (int i = 1; i <= 5; ++i) {
            DanceRecord d = stored(i);
            d.DanceName = QStringLiteral("Grand Finale Suite No. %1").arg(i);
            d.Costume = QStringLiteral("Blue Sequined Tutu $135.50");
            d.CostumeSource = QStringLiteral("Acme Costumes and Theatrical Supply");
            // Slots 1 to 32 cycle through three student numbers: slot 1 gets 22, slot 2 gets 23,
            // slot 3 gets 21 and slot 32 gets 23. Dance 1 thus has 32 entries but only three
            // different students. Slot 0 is not touched.
            if (i == 1)
                for (int slot = 1; slot <= 32; ++slot)
                    d.Cast[std::size_t(slot)] = int16_t(21 + slot % 3);
            EXPECT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, i, d));
        }
        font.start(env);
        // The menu handler comes before the click on the list, whose row 0 is performance 1.
        w->mnuSelectPerformance_Click();
        w->lstPerformances_Click(0);
    }
    // Pairs with the SetUp in the constructor. Being in the destructor, it also runs when a
    // printout function returns early at a failed ASSERT.
    ~RecitalWindow() override { TearDown(); }
    // googletest declares TestBody pure virtual, so without this empty override the class could
    // not be made as a local object.
    void TestBody() override {}

    frmRecital& window() { return *w; }
    SchoolEnv& school() { return env; }
    void show(int dance) { showDance(dance); }
};

// A printout of the window: the boxes it shows, in order, after the input
// box answered by `typed` when there is one; the menu it runs on dance 1.
struct RecitalRow {
    // The titles are bare pointers, so they must outlive the row; string literals do. An empty
    // list means no message box is expected.
    std::vector<std::pair<const char*, Answer>> boxes;
    // A pointer to member, so a row can name any frmRecital handler that takes no arguments and
    // returns nothing.
    void (frmRecital::*run)();
    QStringList texts;
    // Null means that no input box is expected, and then typed is not read. Rows without an input
    // box leave both fields out.
    const char* input = nullptr;
    QString typed = QString();
};

// A marker within a row's boxes rather than an ordinary expected message: RecitalPrintout
// recognises its title and lets the font queue the print and the closing box instead.
const auto Done = std::pair{"Brelvano Ok . . .", Answer::OK};

// At Done the printout is made (its PDF offer, without a printer) and says it
// is done; a series of documents makes one offer.
void RecitalPrintout(const AtFont& font, const RecitalRow& row) {
    RecitalWindow r(font);
    r.show(1);
    FakeDialogs& boxes = r.school().fakes.dialogs;
    // Queued ahead of the message boxes, so a row with an input box expects that one first.
    if (row.input)
        boxes.expectInput(QString::fromLatin1(row.input), row.typed);
    for (const auto& [title, answer] : row.boxes) {
        // Compares the text of the titles, not the pointers. The answer paired with Done is not
        // used on this path.
        if (QString::fromLatin1(title) == QLatin1String(Done.first))
            font.printsThenDone(boxes);
        else
            boxes.expectMessage(QString::fromLatin1(title), answer);
    }
    (r.window().*row.run)();
    font.printed(r.school(), row.texts);
}

// Printing takes two steps here: the menu fills the list on screen, and a right click on that list
// prints it. The print boxes are therefore queued only after the display has used up its own
// three. The 3 typed as the spacing comes back in words in the expected "less than three numbers
// between".
void ParticipationProblems(const AtFont& font) {
    RecitalWindow r(font);
    r.school().fakes.dialogs.expectMessage("Participation Problem List?", Answer::Yes)
        .expectInput("Number Between Dances", QStringLiteral("3"))
        .expectMessage("Problems", Answer::OK);
    r.window().mnuParticipationDisplay_Click();
    font.printsThenDone(r.school().fakes.dialogs);
    r.window().lstTemp_RightClick();
    font.printed(r.school(), {"Lucy Abernathy", "less than three numbers between"});
}

// No box is queued, as this call is expected to print without a question or a closing message; its
// two rows accordingly lack SaysDone.
void CastLabels(const AtFont& font, int kind) {
    RecitalWindow r(font);
    r.show(1);
    r.window().PrintCastLabels(kind);
    font.printed(r.school(), {"Abernathy, Lucy 00021"});
}

// The menu handler hands back no pointer, so the form is looked up among the application's
// top-level windows. Null means none was found, and the caller has to check.
frmTickets* OpenTickets(frmRecital& w) {
    w.mnuTickets_Click();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmTickets*>(top))
            return f;
    return nullptr;
}

void Tickets(const AtFont& font, int type) {
    RecitalWindow r(font);
    frmTickets* t = OpenTickets(r.window());
    // ASSERT_NE leaves the function at once, which keeps the null pointer from being used below.
    // It needs a function returning void.
    ASSERT_NE(t, nullptr);
    t->optType[type]->click();
    // The prefix and the running number are printed joined. Seven tickets from 2001 end at 2001 +
    // 7 - 1 = 2007, so the two texts checked below are the first and the last ticket.
    t->lblTicket[5]->setText("No. A-");
    t->txtNumberOfTickets->setText("7");
    t->txtStartingNumber->setText("2001");
    r.school().fakes.dialogs.expectMessage("Ticket Printing", Answer::OK);
    font.printsThenDone(r.school().fakes.dialogs);
    t->cmdCommand[1]->click();
    font.printed(r.school(), {"No. A-2001", "No. A-2007"});
    // Dismisses the form while r, whose window opened it, is still alive.
    t->cmdEsc_Click();
}

} // namespace

namespace {
// A row holds a name, the function that prints at a given font and, where that function expects
// the closing done box, SaysDone. The flag and the boxes queued by the function have to be changed
// together.
const Printout kRecital[] = {
    {"DanceList",
     [](const AtFont& f) {
         RecitalPrintout(f, {{Done}, &frmRecital::mnuDanceListPrint_Click,
                             {"Grand Finale Suite No. 5", "Blue Sequined Tutu"}});
     },
     SaysDone},
    {"CostumeVendorList",
     [](const AtFont& f) {
         // No message boxes, only the input box. "Acme" is just the start of the vendor stored
         // with the dances, and "$135.50" is the tail of their costume text.
         RecitalPrintout(f, {{}, &frmRecital::mnuVendorPrint_Click,
                             {"Grand Finale Suite No. 5", "$135.50"},
                             "Costume Vendor Dance List", QStringLiteral("Acme")});
     }},
    {"Participation",
     [](const AtFont& f) {
         RecitalPrintout(f, {{Done}, &frmRecital::mnuParticipationPrint_Click,
                             {"Calloway, Priya", "Brook, Sam"}});
     },
     SaysDone},
    {"ParticipationProblems", ParticipationProblems, SaysDone},
    {"CostumeCosts",
     [](const AtFont& f) {
         RecitalPrintout(f, {{{"Student/Costume/Cost List", Answer::Yes},
                              {"Recital", Answer::Yes},
                              Done},
                             &frmRecital::mnuCostumeCost_Click,
                             {"Abernathy, Lucy", "$135.50"}});
     },
     SaysDone},
    {"CastList",
     [](const AtFont& f) {
         // The count is of cast slots, not of different people: the three students fill 32 slots
         // of dance 1.
         RecitalPrintout(f, {{{"Print Dance Cast List", Answer::OK}, Done},
                             &frmRecital::mnuCastPrint_Click,
                             {"Priya Calloway", "32 dancers are on this list."}});
     },
     SaysDone},
    {"CastListsOfAllDances",
     [](const AtFont& f) {
         // Dance 1 would give 32, so the count of 3 has to come from another dance: dance 3, where
         // Brook joins Abernathy and Calloway.
         RecitalPrintout(f, {{{"Print Dance Lists", Answer::OK}, Done},
                             &frmRecital::mnuCastPrintAll_Click,
                             {"Sam Brook", "3 dancers are on this list."}});
     },
     SaysDone},
    {"Measurements",
     [](const AtFont& f) {
         RecitalPrintout(f, {{Done}, &frmRecital::mnuMeasurementsPrint_Click,
                             {"Lucy Abernathy 00021", "Priya Calloway", "Misc"}});
     },
     SaysDone},
    {"MeasurementsOfAllDances",
     [](const AtFont& f) {
         RecitalPrintout(f, {{Done}, &frmRecital::mnuMeasurementsPrintAll_Click,
                             {"Sam Brook 00023", "Misc"}});
     },
     SaysDone},
    {"Ages",
     [](const AtFont& f) {
         // The text stops before the average itself, so a change in the ages does not break this
         // row.
         RecitalPrintout(f, {{Done}, &frmRecital::mnuAges_Click,
                             {"There are 32 dancers; the Average Age is"}});
     },
     SaysDone},
    {"CastLabelsSheet", [](const AtFont& f) { CastLabels(f, 2); }},
    {"CastLabelsContinuous", [](const AtFont& f) { CastLabels(f, 0); }},
    {"TicketsOnLaserCards", [](const AtFont& f) { Tickets(f, 2); }, SaysDone},
    {"TicketsOnTheContinuousForm", [](const AtFont& f) { Tickets(f, 1); }, SaysDone},
};
BV_PRINTOUT_TABLE(Recital, kRecital);
} // namespace

} // namespace bv::test
