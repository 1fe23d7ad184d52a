// The rows of the lists window's printouts, printed through the window.

#include "everyprintout.h"

#include "core/data/registrationdates.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/registrationdaterecord.h"
#include "reports/listsschool.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace bv::test {
namespace {

using platform::Answer;

// The student is taken by value and returned changed, so it can wrap pupil() inside a list. The
// year of birth is fixed at 2015, and the age is a set text that is not worked out from the date.
StudentRecord Born(StudentRecord s, int month, int day) {
    s.BirthDate = legacy::toDayNumber(QDate(2015, month, day));
    s.Age = "9 ";
    s.Guardian = "Alexandra Montgomery-Whitfield";
    s.Address = "12345 Northwest Evergreen Blvd";
    return s;
}

// The lists window on students with names, guardians and addresses as long
// as their fields take, in three classes and one family.
class ListsWindow : public ListsOfficeTest {
public:
    // The test fixture is used as a plain object here, so the constructor does the whole set-up.
    // The font is kept by reference and must outlive the window.
    explicit ListsWindow(const AtFont& font) : font(font) {
        school.applyTo(state);
        state.access = AccessState{2, true};
        // Students 21 and 24 share family 5, and 22 has family 0, which puts her on the non-family
        // list. Class 1 has students 21 and 22, class 2 has 21 and 24, and class 3 has 24, so no
        // class is empty. All birthdays are in April.
        school.appendRecords(
            school.inYearStudio("STUDENTS.DAT"),
            QList<StudentRecord>{
                Born(pupil(21, "Montgomery-Whitfield, Alexandr", "AB", 5, {1, 2}), 4, 12),
                Born(pupil(22, "Adams, Ann", "B", 0, {1}), 4, 3),
                Born(pupil(24, "Brown, Bo", "AB", 5, {2, 3}), 4, 3)});
        school.appendRecords(
            school.inYearStudio("CLASS.DAT"),
            QList<ClassRecord>{
                makeClass(1, "Mon ", " 9:00A-10:15  ", "Tap and Jazz I", "1*09", 45, "10.00", 2),
                makeClass(2, "Tue ", " 4:30P- 5:30  ", "Ballet Level 3", "2*16", 60, "10.00", 2),
                makeClass(3, "Wed ", " 6:00P- 7:00  ", "Hip Hop Teens", "3*18", 60, "10.00", 1)});
        // Student 24 is left out on purpose of the expected results: NoEMailAddresses looks for
        // Brown, Bo, so giving him an address would break that row.
        school.appendRecords(school.inData("StRD2.dat"),
                             QList<EMailAddressRecord>{mail(21), mail(22)});
        school.writeFile(school.inYearStudio("XSTUDENT.DAT"),
                         "\"Montgomery-Whitfield, Alexandra, No. 12, 03-04-2024\"\r\n");
        // Each of the three students gets a record of the same date, 20 August 2024, which
        // RegistrationDates needs.
        for (int number : {21, 22, 24}) {
            RegistrationDateRecord date;
            date.Number = int16_t(number);
            date.RegistrationDate = legacy::toDayNumber(QDate(2024, 8, 20));
            school.appendRecords(RegistrationDatesPath(state, AccountKind::Student),
                                 QList<RegistrationDateRecord>{date});
        }
        school.writeFile(school.inYearStudio("XFAMILY.DAT"),
                         "\"Montgomery-Whitfield Family, No. 7, 03-04-2024\"\r\n");
        // The office starts after all files are written, so that it finds them. The font is set
        // before the window opens.
        startOffice();
        font.start(ctx, school, fakes.printing);
        window = open();
    }
    // The test framework does not run this object, so TearDown has to be called here.
    ~ListsWindow() override { TearDown(); }
    // The framework's base class requires a body; without this empty one the class could not be
    // instantiated.
    void TestBody() override {}

    static EMailAddressRecord mail(int number) {
        EMailAddressRecord r;
        r.Number = int16_t(number);
        // The address fields are 40 characters wide. The first address has 32 and is padded, while
        // the second fills its field exactly.
        r.Address1 = legacy::padTo("alexandra.montgomery@example.com", 40);
        r.Address2 = legacy::padTo("second.address.of.the.family@example.com", 40);
        return r;
    }
    void item(const char* name) { run(window, name); }
    // Every class of the list highlighted, then the prompt clicked.
    void everyClass() {
        for (int r = 0; r < window->lst1->count(); ++r)
            window->lst1->item(r)->setSelected(true);
        // The click carries on what the menu item began, so the item must be chosen and the
        // closing boxes queued before this.
        QTest::mouseClick(window->Label1, Qt::LeftButton);
    }
    FakeDialogs& boxes() { return fakes.dialogs; }
    // Year 2023-24 of location 1 with its students, in the year list.
    void earlierYear(const QList<StudentRecord>& students) {
        // The year has to be in the list as well as on disk, because WhoIsNotHere names it in
        // answer to a question.
        state.config.YearList = {"0000-00", "2023-24"};
        QDir(school.dataRoot()).mkpath("2023-24/STUDIO1");
        school.appendRecords(school.dataRoot() + "/2023-24/STUDIO1/STUDENTS.DAT", students);
    }
    void printed(const AtFont& font, const QStringList& texts) { font.printed(fakes, texts); }
    // The PDF offers of a printout of `documents` documents (no printer), then
    // the box that says it is done.
    void printsThenDone(int documents = 1) { font.printsThenDone(boxes(), documents); }

    const AtFont& font;
    frmLists* window = nullptr;
};

// What a row answers and does between choosing its menu item and the printout.
using Steps = std::function<void(ListsWindow&)>;

// Each row follows the same path: the window is built, before queues the answers, the menu item
// runs, after does what is left, and the printed texts are checked. Either step may be empty and
// is then skipped.
void ListPrintout(const AtFont& font, const char* item, const Steps& before, const Steps& after,
                  const QStringList& texts) {
    ListsWindow l(font);
    if (before)
        before(l);
    l.item(item);
    if (after)
        after(l);
    l.printed(font, texts);
}

// Boxes recognises this entry by its title and queues the whole closing sequence for it, not a
// single message.
const auto Done = std::pair{"Brelvano Ok . . .", Answer::OK};

// The boxes in order; at Done the printout is made (its PDF offer, without a
// printer) and says it is done.
Steps Boxes(std::initializer_list<std::pair<const char*, Answer>> boxes) {
    // The boxes are copied into a vector because the returned step runs later, when the array
    // behind the initializer list may be gone. The titles themselves are literals and stay valid.
    std::vector<std::pair<const char*, Answer>> list(boxes);
    return [list](ListsWindow& l) {
        for (const auto& [title, answer] : list) {
            if (QString::fromLatin1(title) == QLatin1String(Done.first))
                l.printsThenDone();
            else
                l.boxes().expectMessage(QString::fromLatin1(title), answer);
        }
    };
}

// Students of 2023-24 who are not here this year: the list, then their labels.
void WhoIsNotHere(const AtFont& font, bool labels) {
    // The steps capture by reference, which holds because ListPrintout runs them before it
    // returns.
    ListPrintout(
        font, "mnuWhoseNotHere",
        [&](ListsWindow& l) {
            // Three at least: fewer are shown, not offered for printing.
            l.earlierYear({Born(pupil(90, "Montgomery-Whitfield, Gwendoly", "A"), 5, 1),
                           Born(pupil(91, "Away, Abe", "A"), 5, 2),
                           Born(pupil(92, "Lost, Lu", "A"), 5, 3)});
            l.boxes()
                .expectMessage("Who's Not Here?", Answer::Yes, "Is this what you want to do?")
                .expectInput("Who's Not Here? from What Year?", QStringLiteral("2023-24"))
                .expectMessage("Who's Not Here?", labels ? Answer::No : Answer::Yes,
                               "sent to your printer?");
            // The labels are offered after the list has been declined, so this question is queued
            // in the labels case alone.
            if (labels)
                l.boxes().expectMessage("Mailing Labels for Who's Not Here??", Answer::Yes);
        },
        [&](ListsWindow& l) {
            if (!labels)
                return;
            // The button raises these boxes during the click, so they are queued first. The
            // closing box is expected directly and not through printsThenDone, so the row has no
            // SaysDone.
            l.boxes()
                .expectMessage("Label Addressed To Guardian . . . ?", Answer::Yes)
                .expectMessage("Brelvano Ok . . .");
            l.window->cmdPrintNotHereLabels->click();
        },
        {labels ? "Evergreen Blvd" : "Montgomery-Whitfield, Gwe"});
}

void MasterList(const AtFont& font, const char* item) {
    ListPrintout(font, item,
                 Boxes({{"Master Student List", Answer::No}, {"Print Blank Line?", Answer::No}, Done}),
                 {}, {"Montgomery-Whitfield"});
}

// The roster of every class, printed rather than filed.
void Roster(const AtFont& font, const char* item, bool warning, bool asksFile) {
    ListPrintout(
        font, item,
        [&](ListsWindow& l) {
            if (warning)
                l.boxes().expectMessage("Warning", Answer::OK);
            if (asksFile)
                l.boxes().expectMessage("Create a Text File Instead?", Answer::No);
            // The item is made a std::string because == on two char pointers would compare
            // addresses and not the text.
            if (std::string(item) == "mnuPrntRoster8")
                l.boxes().expectMessage("Printer ON?", Answer::OK);
        },
        [&](ListsWindow& l) {
            // Rosters 4 and 8 do not ask about a blank line. An answer queued for them would be
            // left over and put the boxes out of step.
            if (std::string(item) != "mnuPrntRoster4" && std::string(item) != "mnuPrntRoster8")
                l.boxes().expectMessage("Print Blank Line?", Answer::No);
            l.printsThenDone(3); // a roster a class
            // Choosing the item opens the choice of classes; the printing starts with this click.
            // That is why these boxes are queued after the item and not before it.
            l.everyClass();
        },
        {"Montgomery-Whitfield", "Ballet Level 3"});
}

} // namespace

namespace {
// The flags passed to Roster say which boxes come up: the warning belongs to roster 5, and the
// offer of a text file to rosters 2 to 7. SaysDone again goes with the rows that reach
// printsThenDone, directly or through Done.
const Printout kLists[] = {
    {"MasterListOne", [](const AtFont& f) { MasterList(f, "mnuPrint1"); }, SaysDone},
    {"MasterListTwo", [](const AtFont& f) { MasterList(f, "mnuPrint2"); }, SaysDone},
    {"MasterListThree", [](const AtFont& f) { MasterList(f, "mnuPrint3"); }, SaysDone},
    {"MasterListFive", [](const AtFont& f) { MasterList(f, "mnuPrint5"); }, SaysDone},
    {"MasterListEight", [](const AtFont& f) { MasterList(f, "mnuPrint8BirthDateAge"); }, SaysDone},
    {"AllRegistrationInformation",
     [](const AtFont& f) {
         ListPrintout(
             f, "mnuPrint4",
             [](ListsWindow& l) {
                 l.boxes().expectInput("Master List 4 - All Info", QStringLiteral("ALL"));
             },
             {}, {"Evergreen Blvd", "Alexandra Montgomery-Whitfield"});
     }},
    {"NonFamilyStudentsCodes",
     [](const AtFont& f) {
         // Adams, Ann is the one student without a family, so she is the name to look for.
         ListPrintout(f, "mnuNonFamilyStudents", Boxes({Done}), {}, {"Adams, Ann"});
     },
     SaysDone},
    {"AllStudentsCodes",
     [](const AtFont& f) {
         ListPrintout(f, "mnuStudentsCodeDefinition", Boxes({Done}), {}, {"Montgomery-Whitfield"});
     },
     SaysDone},
    {"RosterOne", [](const AtFont& f) { Roster(f, "mnuPrntRoster1", false, false); }, SaysDone},
    {"RosterTwo", [](const AtFont& f) { Roster(f, "mnuPrntRoster2", false, true); }, SaysDone},
    {"RosterThree", [](const AtFont& f) { Roster(f, "mnuPrntRoster3", false, true); }, SaysDone},
    {"RosterMeasurements", [](const AtFont& f) { Roster(f, "mnuPrntRoster4", false, true); }, SaysDone},
    {"RosterFive", [](const AtFont& f) { Roster(f, "mnuPrntRoster5", true, true); }, SaysDone},
    {"RosterSix", [](const AtFont& f) { Roster(f, "mnuPrntRoster6", false, true); }, SaysDone},
    {"RosterSeven", [](const AtFont& f) { Roster(f, "mnuPrntRoster7", false, true); }, SaysDone},
    {"RosterEight", [](const AtFont& f) { Roster(f, "mnuPrntRoster8", false, false); }, SaysDone},
    {"Birthdays",
     [](const AtFont& f) {
         ListPrintout(
             f, "PrintAllBirthdays",
             [](ListsWindow& l) {
                 // The month is typed as a number. April takes in all three students, born on the
                 // 3rd and the 12th.
                 l.boxes().expectInput("Birthday List", QStringLiteral("4"));
                 // The step is made and run on the spot, which puts the closing box behind the
                 // input queued above.
                 Boxes({Done})(l);
             },
             {}, {"Montgomery-Whitfield", "Total student birthdays"});
     },
     SaysDone},
    {"BirthdaysByClass",
     [](const AtFont& f) {
         ListPrintout(
             f, "mnuPrintBirthdaysByClass",
             [](ListsWindow& l) { l.boxes().expectInput("Birthday List", QStringLiteral("4")); },
             [](ListsWindow& l) {
                 // Each of the three classes has a student born in April, so there are three
                 // documents.
                 l.printsThenDone(3); // a list a class
                 l.everyClass();
             },
             {"Montgomery-Whitfield"});
     },
     SaysDone},
    {"NoEMailAddresses",
     [](const AtFont& f) {
         ListPrintout(f, "mnuNoEMailAddresses",
                      Boxes({{"No E-Mail Address", Answer::OK}, {"Print the List?", Answer::Yes}}),
                      {}, {"Brown, Bo"});
     }},
    {"EMailAddresses",
     [](const AtFont& f) {
         // Both addresses are looked for, the second at the full width of its field.
         ListPrintout(f, "mnuEMailDisplayPrint",
                      Boxes({{"Student and Family E-Mail Addresses.", Answer::Yes}, Done}), {},
                      {"alexandra.montgomery@example.com",
                       "second.address.of.the.family@example.com"});
     },
     SaysDone},
    {"Families",
     [](const AtFont& f) {
         ListPrintout(f, "mnuPrintFamilies",
                      Boxes({{"Family List File Creation", Answer::OK}, Done}), {},
                      {"Montgomery-Whitfield"});
     },
     SaysDone},
    {"DeletedFamilies",
     [](const AtFont& f) {
         // No boxes come up, so both steps are empty. The text is the start of the line written to
         // XFAMILY.DAT.
         ListPrintout(f, "mnuPrintDeletedFamilies", {}, {}, {"Montgomery-Whitfield Family"});
     }},
    {"DeletedStudents",
     [](const AtFont& f) {
         ListPrintout(f, "mnuPrintDeletedStudents", {}, {}, {"Montgomery-Whitfield, Alexandra"});
     }},
    {"StudentGrid",
     [](const AtFont& f) {
         ListPrintout(f, "mnuPrintThisGrid", Boxes({{"Print the Grid", Answer::Yes}, Done}), {},
                      {"Montgomery-Whitfield"});
     },
     SaysDone},
    {"WhoIsNotHere", [](const AtFont& f) { WhoIsNotHere(f, false); }},
    {"WhoIsNotHereLabels", [](const AtFont& f) { WhoIsNotHere(f, true); }},
    {"RegistrationDates",
     [](const AtFont& f) {
         ListPrintout(f, "mnuRegistrationDateAndStudents",
                      Boxes({{"List All Students & Their Registration Date", Answer::OK},
                             {"Print the List?", Answer::Yes}}),
                      {}, {"Montgomery-Whitfield"});
     }},
};
BV_PRINTOUT_TABLE(Lists, kLists);
} // namespace

} // namespace bv::test
