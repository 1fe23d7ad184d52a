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
    explicit RecitalWindow(const AtFont& font) {
        SetUp();
        for (int i = 1; i <= 5; ++i) {
            DanceRecord d = stored(i);
            d.DanceName = QStringLiteral("Grand Finale Suite No. %1").arg(i);
            d.Costume = QStringLiteral("Blue Sequined Tutu $135.50");
            d.CostumeSource = QStringLiteral("Acme Costumes and Theatrical Supply");
            if (i == 1)
                for (int slot = 1; slot <= 32; ++slot)
                    d.Cast[std::size_t(slot)] = int16_t(21 + slot % 3);
            EXPECT_TRUE(recital::WriteDance(env.school.yearStudioFolder(), 1, i, d));
        }
        font.start(env);
        w->mnuSelectPerformance_Click();
        w->lstPerformances_Click(0);
    }
    ~RecitalWindow() override { TearDown(); }
    void TestBody() override {}

    frmRecital& window() { return *w; }
    SchoolEnv& school() { return env; }
    void show(int dance) { showDance(dance); }
};

void DanceList(const AtFont& font) {
    RecitalWindow r(font);
    r.school().fakes.dialogs.expectMessage("Brelvano Ok . . .");
    r.window().mnuDanceListPrint_Click();
    font.printed(r.school(), {"Grand Finale Suite No. 5", "Blue Sequined Tutu"});
}

void CostumeVendorList(const AtFont& font) {
    RecitalWindow r(font);
    r.school().fakes.dialogs.expectInput("Costume Vendor Dance List", QStringLiteral("Acme"));
    r.window().mnuVendorPrint_Click();
    font.printed(r.school(), {"Grand Finale Suite No. 5", "$135.50"});
}

void Participation(const AtFont& font) {
    RecitalWindow r(font);
    r.school().fakes.dialogs.expectMessage("Brelvano Ok . . .");
    r.window().mnuParticipationPrint_Click();
    font.printed(r.school(), {"Calloway, Priya", "Brook, Sam"});
}

void ParticipationProblems(const AtFont& font) {
    RecitalWindow r(font);
    r.school().fakes.dialogs.expectMessage("Participation Problem List?", Answer::Yes)
        .expectInput("Number Between Dances", QStringLiteral("3"))
        .expectMessage("Problems", Answer::OK);
    r.window().mnuParticipationDisplay_Click();
    r.school().fakes.dialogs.expectMessage("Brelvano Ok . . .");
    r.window().lstTemp_RightClick();
    font.printed(r.school(), {"Lucy Abernathy", "less than three numbers between"});
}

void CostumeCosts(const AtFont& font) {
    RecitalWindow r(font);
    r.school().fakes.dialogs.expectMessage("Student/Costume/Cost List", Answer::Yes)
        .expectMessage("Recital", Answer::Yes, "print this list?")
        .expectMessage("Brelvano Ok . . .");
    r.window().mnuCostumeCost_Click();
    font.printed(r.school(), {"Abernathy, Lucy", "$135.50"});
}

void CastList(const AtFont& font) {
    RecitalWindow r(font);
    r.show(1);
    r.school().fakes.dialogs.expectMessage("Print Dance Cast List", Answer::OK)
        .expectMessage("Brelvano Ok . . .");
    r.window().mnuCastPrint_Click();
    font.printed(r.school(), {"Priya Calloway", "32 dancers are on this list."});
}

void CastListsOfAllDances(const AtFont& font) {
    RecitalWindow r(font);
    r.school().fakes.dialogs.expectMessage("Print Dance Lists", Answer::OK)
        .expectMessage("Brelvano Ok . . .");
    r.window().mnuCastPrintAll_Click();
    font.printed(r.school(), {"Sam Brook", "3 dancers are on this list."});
}

void Measurements(const AtFont& font) {
    RecitalWindow r(font);
    r.show(1);
    r.school().fakes.dialogs.expectMessage("Brelvano Ok . . .");
    r.window().mnuMeasurementsPrint_Click();
    font.printed(r.school(), {"Lucy Abernathy 00021", "Priya Calloway", "Misc"});
}

void MeasurementsOfAllDances(const AtFont& font) {
    RecitalWindow r(font);
    r.school().fakes.dialogs.expectMessage("Brelvano Ok . . .");
    r.window().mnuMeasurementsPrintAll_Click();
    font.printed(r.school(), {"Sam Brook 00023", "Misc"});
}

void Ages(const AtFont& font) {
    RecitalWindow r(font);
    r.show(1);
    r.school().fakes.dialogs.expectMessage("Brelvano Ok . . .");
    r.window().mnuAges_Click();
    font.printed(r.school(), {"There are 32 dancers; the Average Age is"});
}

void CastLabels(const AtFont& font, int kind) {
    RecitalWindow r(font);
    r.show(1);
    r.window().PrintCastLabels(kind);
    font.printed(r.school(), {"Abernathy, Lucy 00021"});
}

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
    ASSERT_NE(t, nullptr);
    t->optType[type]->click();
    t->lblTicket[5]->setText("No. A-");
    t->txtNumberOfTickets->setText("7");
    t->txtStartingNumber->setText("2001");
    r.school().fakes.dialogs.expectMessage("Ticket Printing", Answer::OK)
        .expectMessage("Brelvano Ok . . .");
    t->cmdCommand[1]->click();
    font.printed(r.school(), {"No. A-2001", "No. A-2007"});
    t->cmdEsc_Click();
}

} // namespace

namespace {
const Printout kRecital[] = {
    {"DanceList", DanceList},
    {"CostumeVendorList", CostumeVendorList},
    {"Participation", Participation},
    {"ParticipationProblems", ParticipationProblems},
    {"CostumeCosts", CostumeCosts},
    {"CastList", CastList},
    {"CastListsOfAllDances", CastListsOfAllDances},
    {"Measurements", Measurements},
    {"MeasurementsOfAllDances", MeasurementsOfAllDances},
    {"Ages", Ages},
    {"CastLabelsSheet", [](const AtFont& f) { CastLabels(f, 2); }},
    {"CastLabelsContinuous", [](const AtFont& f) { CastLabels(f, 0); }},
    {"TicketsOnLaserCards", [](const AtFont& f) { Tickets(f, 2); }},
    {"TicketsOnTheContinuousForm", [](const AtFont& f) { Tickets(f, 1); }},
};
BV_PRINTOUT_TABLE(Recital, kRecital);
} // namespace

} // namespace bv::test
