/*
 * Builds an invented dance school on disk, in the record layouts and text files the program itself
 * uses, for the benchmarks to run on. Classes are drawn first, then households, from which
 * students and families are made together. Students raise the enrolment counts of their classes
 * and add to their family's totals, so these records are held in memory until the last household
 * is done and only then written. The later files (mail, bank accounts, income, one ledger,
 * attendance) refer to the numbers given there. One seeded generator is passed through the whole
 * run, so adding, removing or moving a draw changes the values drawn after it.
 */
#include "bench/largeschool.h"

#include "core/data/lastnumbers.h"
#include "core/files/layouts/attendancerecord.h"
#include "core/data/studentfile.h"
#include "core/files/layouts/classrecord.h"
#include "core/files/layouts/eftaccount.h"
#include "core/files/layouts/emailaddressrecord.h"
#include "core/files/layouts/familyrecord.h"
#include "core/files/layouts/ledgerentry.h"
#include "core/files/layouts/reminderrecord.h"
#include "core/files/layouts/studentrecord.h"
#include "core/files/layouts/transactionrecord.h"
#include "core/files/paths.h"
#include "core/files/recordfile.h"
#include "core/files/textfiles.h"
#include "core/settings.h"
#include "core/values/legacy.h"
#include "records/tuition.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace bv::bench {

namespace {

using legacy::padTo;

// Common surnames first: a name's chance falls with its rank, as in a real
// town, so a few are shared by many households and most by one or two.
const char* const Surnames[] = {
    "Smith",       "Johnson",     "Williams",    "Brown",       "Jones",        "Garcia",
    "Miller",      "Davis",       "Rodriguez",   "Martinez",    "Hernandez",    "Lopez",
    "Gonzalez",    "Wilson",      "Anderson",    "Thomas",      "Taylor",       "Moore",
    "Jackson",     "Martin",      "Lee",         "Perez",       "Thompson",     "White",
    "Harris",      "Sanchez",     "Clark",       "Ramirez",     "Lewis",        "Robinson",
    "Walker",      "Young",       "Allen",       "King",        "Wright",       "Scott",
    "Torres",      "Nguyen",      "Hill",        "Flores",      "Green",        "Adams",
    "Nelson",      "Baker",       "Hall",        "Rivera",      "Campbell",     "Mitchell",
    "Carter",      "Roberts",     "O'Brien",     "McAllister",  "Van der Berg", "De la Cruz",
    "Peña",        "Müller",      "Kowalski",    "Nakamura",    "Okafor",       "Lindqvist",
    "Baker-Smith", "St. James",   "Dubois",      "Fitzgerald",  "Abernathy",    "Calloway",
    "Dunmore",     "Esterhill",   "Fairweather", "Galloway",    "Hargrove",     "Iverson",
    "Jaworski",    "Kensington",  "Lockhart",    "Marchetti",   "Novak",        "Oyelaran",
    "Pemberton",   "Quintero",    "Rasmussen",   "Sorensen",    "Takahashi",    "Underwood",
    "Valdez",      "Whitfield",   "Xiong",       "Yamamoto",    "Zielinski",    "Ashworth",
    "Beaumont",    "Castellano",  "Delacroix",   "Ellsworth",   "Fontaine",     "Greenberg",
    "Holloway",    "Ingram",      "Jovanovic",   "Kirkpatrick", "Larrabee",     "Montgomery",
    "Northcott",   "Oduya",       "Prescott",    "Quarles",     "Rutherford",   "Sinclair",
    "Tremblay",    "Ulrich",      "Vandermeer",  "Westbrook",   "Yardley",      "Zimmerman",
    "Ainsley",     "Brightwater", "Coulter",     "Devereaux",   "Eastman",      "Farnsworth",
    "Gallagher",   "Hawthorne",   "Islington",   "Jessup",      "Kaur",         "Lachance",
    "Moreau",      "Nakashima",   "Ortega",      "Pruitt",      "Ravenscroft",  "Stroud",
    "Thibodeaux",
};

// Children's first names are drawn by rank, so the early entries come up most; a household's
// parent is drawn evenly from the same list. The accented and two-word entries put non-ASCII text
// and inner spaces into the name fields.
const char* const FirstNames[] = {
    "Olivia",    "Emma",      "Charlotte", "Amelia",  "Sophia",   "Mia",       "Isabella",
    "Ava",       "Evelyn",    "Harper",    "Luna",    "Camila",   "Gianna",    "Elizabeth",
    "Eleanor",   "Ella",      "Abigail",   "Sofia",   "Avery",    "Scarlett",  "Emily",
    "Aria",      "Penelope",  "Chloe",     "Layla",   "Mila",     "Nora",      "Hazel",
    "Madison",   "Ellie",     "Lily",      "Nova",    "Isla",     "Grace",     "Violet",
    "Aurora",    "Riley",     "Zoey",      "Willow",  "Emilia",   "Stella",    "Zoe",
    "Victoria",  "Hannah",    "Addison",   "Leah",    "Lucy",     "Eliana",    "Ivy",
    "Everly",    "Lillian",   "Paisley",   "Elena",   "Naomi",    "Maya",      "Natalie",
    "Kinsley",   "Delilah",   "Claire",    "Audrey",  "Aaliyah",  "Ruby",      "Brooklyn",
    "Alice",     "Aubrey",    "Autumn",    "Leilani", "Savannah", "Valentina", "Kennedy",
    "Madelyn",   "Josephine", "Bella",     "Skylar",  "Genesis",  "Sophie",    "Hailey",
    "Sadie",     "Natalia",   "Quinn",     "Liam",    "Noah",     "Oliver",    "Elijah",
    "James",     "William",   "Benjamin",  "Lucas",   "Henry",    "Theodore",  "Jack",
    "Levi",      "Alexander", "Jackson",   "Mateo",   "Daniel",   "Michael",   "Mason",
    "Sebastian", "Ethan",     "Logan",     "Owen",    "Samuel",   "Jacob",     "Asher",
    "Aiden",     "John",      "Joseph",    "Wyatt",   "David",    "Leo",       "Luke",
    "Julian",    "Hudson",    "Grayson",   "Matthew", "Ezra",     "Gabriel",   "Carter",
    "Isaac",     "Zoë",       "Chloé",     "José",    "Renée",    "Siobhán",   "Anaïs",
    "Mary Kate", "Jo",
};

const char* const Streets[] = {"Maple Ave",    "Oak St",    "Elm St",     "Cedar Ln",
                               "Pine Rd",      "Birch Ct",  "Willow Way", "Lakeview Dr",
                               "Main St",      "Church St", "Park Pl",    "Sunset Blvd",
                               "Hillcrest Rd", "Meadow Ln", "River Rd",   "Orchard Ct"};

// City and postal code are drawn as a pair, so an address never joins one town with another's
// code.
struct Town {
    const char* city;
    const char* postalCode;
};
const Town Towns[] = {{"Springfield", "62701"}, {"Riverton", "62561"},      {"Chatham", "62629"},
                      {"Rochester", "62563"},   {"Sherman", "62684"},       {"Pawnee", "62558"},
                      {"Auburn", "62615"},      {"Williamsville", "62693"}, {"Petersburg", "62675"},
                      {"New Berlin", "62670"}};

// The index is the day number used for classes: 0 is Monday, and 5 is Saturday, which gets the
// morning hours.
const char* const Days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Drawn with a literal 12, and Levels with a literal 8, so a change in the length of either list
// needs the same change where the class description is made.
const char* const Styles[] = {"Ballet", "Tap",  "Jazz",   "Hip Hop",    "Lyrical", "Contemporary",
                              "Pointe", "Acro", "Modern", "Musical Th", "Combo",   "Irish"};
const char* const Levels[] = {"I", "II", "III", "IV", "Pre", "Adv", "Tots", "Teen"};
const char* const Teachers[] = {
    "Ada Mirelle", "Tomas Quill",   "Rosa Lindqvist", "June Okafor", "Nico Marchetti",
    "Lena Dubois", "Sam Takahashi", "Ivy Pemberton",  "Omar Valdez", "Kit Ravenscroft"};
// The position is the category number less one: TUITION is category 1 and MISC is 20. The tax
// rates, the kinds and the income below refer to these numbers, so the order must stay.
const char* const CategoryNames[] = {
    "TUITION",  "REG FEE", "COSTUMES", "RECITAL", "SHOES",       "TIGHTS",    "PHOTOS",
    "DVD",      "PRIVATES",   "CAMP",     "WORKSHOP",    "COMPETITN", "LATE FEES", "NSF FEE",
    "T-SHIRTS", "BAGS",       "TICKETS",  "ADS",         "DONATION",    "MISC"};

// A seeded generator whose draws are the same on every platform (the standard
// distributions are not).
class Draw {
public:
    // The C++ standard fixes the output sequence of mt19937_64 for a given seed, which is why the
    // draws below take their numbers straight from the engine.
    explicit Draw(uint64_t seed) : engine_(seed) {}
    // 0..n-1
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<uint64_t>(n)); }
    // Both ends are included: between(3, 17) is 3 plus a draw of 0 to 14. When lo equals hi the
    // result is lo and the engine doesn't advance.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Takes one draw whatever the percentage; chance(0) is never true and chance(100) always is.
    bool chance(int percent) { return below(100) < percent; }
    // An index of a list whose k-th entry is about 1/(k+1)^0.9 as likely as the first.
    int ranked(int n) {
        // The running sums are kept between calls and rebuilt only when the list length changes.
        // They depend on the length alone, so two lists of equal length can share them. n must be
        // at least 1, as the last sum is read below.
        if (weights_.size() != static_cast<std::size_t>(n)) {
            weights_.assign(static_cast<std::size_t>(n), 0.0);
            double sum = 0;
            for (int k = 0; k < n; ++k) {
                // Each entry holds the sum up to and including its own weight. For n = 3 the
                // weights are 1, 0.536 and 0.372, and the sums 1, 1.536 and 1.908.
                sum += 1.0 / std::pow(k + 1.0, 0.9);
                weights_[static_cast<std::size_t>(k)] = sum;
            }
        }
        // The top 53 bits fill a double exactly and give a fraction from 0 to just under 1, scaled
        // to the total weight. The first sum not below x marks the entry: with the three sums
        // above, x = 1.2 gives index 1. As x never passes the last sum, the index stays inside the
        // list.
        const double x =
            static_cast<double>(engine_() >> 11) / 9007199254740992.0 * weights_.back();
        return static_cast<int>(std::lower_bound(weights_.begin(), weights_.end(), x) -
                                weights_.begin());
    }
    // The length comes from the array type, so a list picked this way can grow or shrink without a
    // count to keep in step.
    template <class T, std::size_t N> const char* pick(T (&list)[N]) {
        return list[below(static_cast<int>(N))];
    }

private:
    std::mt19937_64 engine_;
    std::vector<double> weights_;
};

// The bytes are read as UTF-8, which the accented names need, so this source must be saved in that
// encoding.
QString text(const char* latin1OrUtf8) {
    return QString::fromUtf8(latin1OrUtf8);
}

// The last part is filled with zeros to four digits: a draw of 100 gives 555-0100. The text is
// therefore always eight characters long.
QString phone(Draw& d) {
    return QStringLiteral("555-%1").arg(d.between(100, 9999), 4, 10, QLatin1Char('0'));
}

// The lower-case letters of a name, for an e-mail address.
QString mailPart(const QString& name) {
    // Form D splits an accented letter into its base letter and a combining mark. The mark isn't a
    // letter and falls away, so Zoë gives zoe; apostrophes, spaces, hyphens and full stops go too,
    // so O'Brien gives obrien.
    QString out;
    for (QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.isLetter() && c.unicode() < 0x80)
            out += c.toLower();
    }
    return out;
}

// Keeps the length of each class at hand while students are enrolled, so it needn't be read back
// out of the encoded ClassData.
struct ClassPlan {
    int minutes = 0;
};

// The surname stays empty until the households have been shuffled. The family number is given
// before that, so it doesn't follow the order of registration.
struct Household {
    QString surname;
    int members = 1;
    int family = 0; // family number, 0 for a student on their own
};

// On failure the path is put before the reason, so callers just return false and leave the message
// alone. On success error isn't touched, and it may be null.
bool writeRecords(const QString& path, const QList<QByteArray>& records, bool ownerOnly,
                  QString* error) {
    QString why;
    if (RecordFile::writeAll(path, records, ownerOnly, &why))
        return true;
    if (error)
        *error = QStringLiteral("could not write ") + path + QStringLiteral(": ") + why;
    return false;
}

bool writeText(const LegacyTextWriter& w, const QString& path, QString* error) {
    QString why;
    if (w.save(path, false, &why))
        return true;
    if (error)
        *error = QStringLiteral("could not write ") + path + QStringLiteral(": ") + why;
    return false;
}

} // namespace

// Families of two to five average 2.75 members, so three families to ten students put about 82% of
// the students in families. For 1,000 students that is 300 families holding some 825, with the
// rest on their own.
SchoolSize SizeForStudents(int students) {
    SchoolSize s;
    s.students = students;
    s.families = students * 3 / 10;
    s.classes = 400;
    // 8,000 transactions a thousand students, up to the 32,000 of the large school.
    s.transactions = std::min(32000, students * 8);
    if (students >= 5000)
        s.transactions = 32000;
    return s;
}

// Returns false at the first step that fails, with the reason in error when it isn't null. Files
// written before that stay on disk, so after a failure the folder holds only part of a school.
bool WriteLargeSchool(const QString& programFolder, const SchoolSize& size, uint64_t seed,
                      QString* error) {
    Draw d(seed);
    QDir root(programFolder);
    const QString yearStudio = root.filePath(SchoolYearStudio);
    // mkpath makes missing parent folders as well, and succeeds when the folder is already there,
    // so a second run into the same folder gets past this step.
    if (!QDir().mkpath(yearStudio) || !QDir().mkpath(root.filePath(QStringLiteral("NonStud")))) {
        if (error)
            *error = QStringLiteral("could not make ") + yearStudio;
        return false;
    }
    const QDir ys(yearStudio);
    // Sets the message and gives false in one expression. It is only for steps that haven't filled
    // error themselves; after writeText or writeRecords it would replace their message.
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };

    // Settings: the starting ones, the data folder being the program folder itself.
    {
        QString why;
        if (!replaceFileAtomically(root.filePath(QStringLiteral("BVWStud.ini")),
                                   StartingConfiguration(programFolder), false, &why))
            return fail(QStringLiteral("could not write BVWStud.ini: ") + why);
        ProgramState st;
        st.folders.ProgramFolder = programFolder;
        if (!WriteUserPath(st, programFolder, &why))
            return fail(QStringLiteral("could not write UserPath.ini: ") + why);
    }

    // Both tuition scales in use: per-class rates, then a rate per half hour by band.
    TuitionState rates;
    {
        // The first scale holds two runs of seven: rates for students, then rates for families.
        // The same figures go into the files and into rates, so the tuition computed below agrees
        // with the scale files on disk.
        const int scale1[14] = {55, 52, 50, 48, 46, 45, 44, 50, 48, 46, 44, 42, 40, 38};
        const int scale2[14] = {30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17};
        LegacyTextWriter w1, w2;
        for (int i = 0; i < 14; ++i) {
            w1.writeLine(QString::number(scale1[i]));
            w2.writeLine(QString::number(scale2[i]));
        }
        // The amounts are whole units, hence the factor of 100 to cents. Student rates sit at 1 to
        // 7, so index 1 is 55.00.
        for (int i = 1; i <= 7; ++i)
            rates.StudentTuitionRates[i] = Currency::fromCents(scale1[i - 1] * 100);
        // Family rates start at index 2, which takes the eighth figure, 50.00; index 8 takes the
        // last, 38.00.
        for (int i = 2; i <= 8; ++i)
            rates.FamilyTuitionRates[i] = Currency::fromCents(scale1[7 + i - 2] * 100);
        for (int i = 1; i <= 14; ++i)
            rates.MinuteTuitionRates[i] = Currency::fromCents(scale2[i - 1] * 100);
        if (!writeText(w1, ys.filePath(QStringLiteral("TuitionScale.dat")), error) ||
            !writeText(w2, ys.filePath(QStringLiteral("TuitionScale2.dat")), error))
            return false;
    }

    // Classes: afternoons and evenings on weekdays, mornings on Saturday.
    std::vector<ClassPlan> plans(static_cast<std::size_t>(size.classes) + 1);
    // This list counts from 0 while plans and the class numbers count from 1, so class c is
    // classes[c - 1] but plans[c].
    QList<ClassRecord> classes;
    for (int n = 1; n <= size.classes; ++n) {
        const int day = d.below(6);
        // Repeated entries act as weights: 60 minutes comes up three times in eight, 45 twice, the
        // others once.
        const int minutes = std::array{30, 45, 45, 60, 60, 60, 75, 90}[d.below(8)];
        // Saturday classes start from 8:00 to 13:45 and weekday ones from 15:00 to 20:45, on the
        // quarter hour. The latest possible end is 22:15, so a class never runs past midnight.
        const int start = day == 5 ? d.between(8, 13) * 60 + 15 * d.below(4)
                                   : d.between(15, 20) * 60 + 15 * d.below(4);
        const int end = start + minutes;
        // Turns minutes since midnight into a twelve-hour time with the hour two characters wide:
        // 930 is hour 15, so it gives 3:30 with a space in front. Hours 0 and 12 both show as 12.
        auto clock = [](int m) {
            const int h = m / 60 % 12 == 0 ? 12 : m / 60 % 12;
            return QStringLiteral("%1:%2").arg(h, 2).arg(m % 60, 2, 10, QLatin1Char('0'));
        };
        ClassRecord c;
        c.Number = padTo(QString::number(n).rightJustified(3, QLatin1Char(' ')), 4);
        c.Day = text(Days[day]);
        // The letter tells whether the start is before noon; the end has none. A class from 930 to
        // 975 minutes becomes 3:30P-4:15, keeping the leading space of the start and dropping that
        // of the end.
        c.Time = clock(start) + (start < 12 * 60 ? QStringLiteral("A-") : QStringLiteral("P-")) +
                 clock(end).trimmed();
        // Cut to 14 characters, so different levels can end up with the same text: Contemporary
        // III and Contemporary IV both become Contemporary I.
        c.Description =
            (text(Styles[d.below(12)]) + QLatin1Char(' ') + text(Levels[d.below(8)])).left(14);
        c.Teacher = text(d.pick(Teachers));
        c.Studio = QStringLiteral("Studio ") + QChar(QLatin1Char('A' + d.below(4)));
        // Day, hour and the tens of the minutes, so that sorting as text sorts by time: Monday
        // 15:30 gives 1*153 and Saturday 9:45 gives 6*094. The hour needs its leading zero or 9
        // would sort after 10. Quarter hours differ in their tens (0, 1, 3, 4), so the last digit
        // is enough to tell them apart.
        c.SortKey = QString::number(day + 1) + QLatin1Char('*') +
                    QString::number(start / 60).rightJustified(2, QLatin1Char('0')) +
                    QString::number(start % 60 / 10);
        c.ClassData = ClassRecord::makeClassData(
            d.chance(5), minutes, Currency::fromCents(d.between(30, 90) * 100), d.below(4));
        plans[static_cast<std::size_t>(n)].minutes = minutes;
        classes.append(c);
    }

    // Households: families of two to five and students on their own, in
    // registration order (siblings usually registered together).
    std::vector<Household> households;
    int inFamilies = 0;
    for (int f = 1; f <= size.families; ++f) {
        const int roll = d.below(100);
        // Half of the families have two members, 30% three, 15% four and 5% five.
        int members = roll < 50 ? 2 : roll < 80 ? 3 : roll < 95 ? 4 : 5;
        households.push_back(Household{QString(), members, f});
        inFamilies += members;
    }
    // Trim the last families when they would hold more students than the school has.
    while (inFamilies > size.students && !households.empty()) {
        // Taking families off the end keeps the numbers running from 1 without a gap, which the
        // indexing by family number below relies on. With 10 students and families of 5, 4 and 3,
        // the last goes, leaving 9 in families and one student on their own.
        inFamilies -= households.back().members;
        households.pop_back();
    }
    const int familyCount = static_cast<int>(households.size());
    for (int i = inFamilies; i < size.students; ++i)
        households.push_back(Household{QString(), 1, 0});
    // A Fisher-Yates shuffle written out, because the result of std::shuffle for a given seed is
    // left to each library. It mixes families with single students, so family members are found
    // all through the student file.
    for (std::size_t i = households.size(); i > 1; --i)
        std::swap(households[i - 1],
                  households[static_cast<std::size_t>(d.below(static_cast<int>(i)))]);
    for (auto& h : households)
        h.surname = text(Surnames[d.ranked(static_cast<int>(std::size(Surnames)))]);

    QList<StudentRecord> students;
    QList<FamilyRecord> families;
    // Sized before the loop so that each family can be filled at its own number, although the
    // shuffled households arrive in another order. The list mustn't be resized while fam points
    // into it.
    families.resize(familyCount);
    QSet<QString> names;
    QSet<QString> familyNames;
    int number = 0;
    const QDate today = SchoolReferenceDate;
    for (const Household& h : households) {
        const Town& town = Towns[d.below(static_cast<int>(std::size(Towns)))];
        const QString address =
            QString::number(d.between(1, 9999)) + QLatin1Char(' ') + text(d.pick(Streets));
        const QString parent = text(FirstNames[d.below(static_cast<int>(std::size(FirstNames)))]);
        const QString homePhone = phone(d);
        FamilyRecord* fam = h.family > 0 ? &families[h.family - 1] : nullptr;
        int famClasses = 0, famMinutes = 0;
        for (int m = 1; m <= h.members; ++m) {
            // A full name no other student has (the window warns about equal names).
            QString name;
            // The first four tries use a plain first name; from the fifth on a random initial is
            // added. The padded, upper-case form is compared, so names differing only in case
            // count as equal. There is no limit on tries: the loop ends only when a free name
            // turns up.
            for (int tries = 0;; ++tries) {
                QString first = text(FirstNames[d.ranked(static_cast<int>(std::size(FirstNames)))]);
                if (tries > 3)
                    first +=
                        QLatin1Char(' ') + QChar(QLatin1Char('A' + d.below(26))) + QLatin1Char('.');
                name = padTo(h.surname + QStringLiteral(", ") + first, 30);
                if (!names.contains(name.toUpper()))
                    break;
            }
            names.insert(name.toUpper());
            // One student in five leaves a gap of one to three unused numbers before their own, so
            // a number isn't the same as a position in the file. Numbers still rise in file order,
            // by 1.4 a student on average.
            number += 1 + (d.chance(20) ? d.between(1, 3) : 0);

            StudentRecord s;
            // The field has 16 bits, so numbers must stay within 32767. At 1.4 numbers a student
            // that is reached at roughly 23,000 students.
            s.Number = static_cast<int16_t>(number);
            s.Name = name;
            s.Address = padTo(address, 30);
            s.City = padTo(text(town.city), 15);
            s.State = padTo(QStringLiteral("IL"), 4);
            s.PostalCode = padTo(text(town.postalCode), 10);
            s.Guardian = padTo(parent + QLatin1Char(' ') + h.surname, 30);
            s.Phone1 = padTo(homePhone, 12);
            s.Phone2 = padTo(d.chance(60) ? phone(d) : QStringLiteral("--"), 12);
            s.Phone3 = padTo(QStringLiteral("--"), 12);
            const bool adult = d.chance(6);
            const int years = adult ? d.between(19, 60) : d.between(3, 17);
            // Whole years back and then up to 364 days more, so the student has had exactly that
            // many birthdays by the reference day and birthdays are spread over the year.
            const QDate birth = today.addYears(-years).addDays(-d.below(365));
            s.BirthDate = legacy::toDayNumber(birth);
            s.Age = padTo(AgeFieldText(ComputeAge(birth, today)), 2);
            const int age = ComputeAge(birth, today);
            // Adults get A and children up to 5 get K. From there the grade is the age less five:
            // 6 gives 1 and 17 gives 12.
            s.Grade = padTo(adult      ? QStringLiteral("A")
                            : age <= 5 ? QStringLiteral("K")
                                       : QString::number(std::min(12, age - 5)),
                            2);
            const bool deleted = d.chance(2);
            const bool exempt = !deleted && d.chance(1);
            // The codes are single letters run together: t for a deleted student, Z for an exempt
            // one, and for some a letter from A to H, which can't clash with Z. A student with no
            // code gets a percent sign instead of blanks.
            QString codes = deleted ? QStringLiteral("t") : QString();
            if (exempt)
                codes += QLatin1Char('Z');
            if (d.chance(30))
                codes += QChar(QLatin1Char('A' + d.below(8)));
            s.Codes = padTo(codes.isEmpty() ? QStringLiteral("%") : codes, 4);
            s.Year = QString::number(today.year() - d.below(6));
            s.Misc = padTo(
                d.chance(20) ? QStringLiteral("Allergic to latex") : QStringLiteral("--"), 64);
            s.PrevStatementDate = legacy::toDayNumber(today.addDays(-d.between(1, 40)));
            s.PrevStatementAmount = Currency::fromCents(d.between(0, 40000));
            // Element 0 holds the number of classes and the class numbers follow from element 1. A
            // deleted student keeps zeros throughout, and so has no minutes either.
            s.Classes.fill(0);
            int minutes = 0;
            if (!deleted) {
                const int roll = d.below(100);
                const int count = roll < 35   ? 1
                                  : roll < 65 ? 2
                                  : roll < 82 ? 3
                                  : roll < 92 ? 4
                                  : roll < 97 ? 5
                                              : 6;
                int slot = 0;
                // The count is held to the number of classes there are. Without that, a student
                // due three classes in a school of two would look for a third different one for
                // ever.
                while (slot < std::min(count, size.classes)) {
                    const int c = d.between(1, size.classes);
                    // Only the slots filled so far are searched. A class the student already has
                    // is drawn again without moving on, so no class is listed or counted twice.
                    if (std::find(s.Classes.begin() + 1, s.Classes.begin() + 1 + slot, c) !=
                        s.Classes.begin() + 1 + slot)
                        continue;
                    s.Classes[static_cast<std::size_t>(++slot)] = static_cast<int16_t>(c);
                    minutes += plans[static_cast<std::size_t>(c)].minutes;
                    // Enrolment is raised in the same step that records the class, so the class
                    // file agrees with the student file. This is why the classes are encoded only
                    // after the household loop.
                    ++classes[c - 1].Enrolled;
                }
                s.Classes[0] = static_cast<int16_t>(slot);
            }
            // At most six classes of 90 minutes, so 540 fits easily.
            s.ClassMinutes = static_cast<int16_t>(minutes);
            // What the recomputation would give: scale 2 wins when both are in use.
            s.Tuition =
                exempt ? Currency::fromCents(d.between(0, 20000)) : Scale2Tuition(rates, minutes);
            const char* const sizes[] = {"S", "M", "L", "XL", "CS", "CM", "CL"};
            // Each measurement is filled in 40% of cases and otherwise blank. The one at index 7
            // takes a letter size, the others a number from 18 to 40.
            for (std::size_t k = 0; k < s.Measurements.size(); ++k)
                s.Measurements[k] =
                    padTo(d.chance(40)
                              ? (k == 7 ? text(d.pick(sizes)) : QString::number(d.between(18, 40)))
                              : QString(),
                          4);
            const bool owes = d.chance(25);
            // Categories never posted to, as registration leaves them.
            s.Statuses[0] = QStringLiteral(" ");
            for (std::size_t c = 1; c < s.Statuses.size(); ++c)
                s.Statuses[c] = QStringLiteral("V");
            // Only a student on their own carries a balance in category 1: the full tuition with
            // +, or nothing with P. Family members keep V here, since the family record carries
            // what is owed. It must follow the loop above, which would overwrite the status.
            if (!fam) {
                s.Balances[1] = owes ? s.Tuition : Currency();
                s.Statuses[1] = owes ? QStringLiteral("+") : QStringLiteral("P");
            }
            s.Flags =
                padTo(!fam && d.chance(3) ? QStringLiteral("1000") : QStringLiteral("0000"), 4);
            s.FamilyNumber = static_cast<int16_t>(h.family);
            s.Spare = padTo(QString(), 50);

            if (fam) {
                // Members count from 1, as m does. The family's class and minute totals grow here
                // and are stored once the last member is done.
                fam->Members[static_cast<std::size_t>(m)] = s.Number;
                famClasses += s.Classes[0];
                famMinutes += minutes;
            }
            students.append(s);
        }
        if (fam) {
            FamilyRecord& f = *fam;
            f.Number = static_cast<int16_t>(h.family);
            // A name no other family has (the family window warns about equal names).
            QString name = padTo(h.surname + QStringLiteral(", ") + parent, 30);
            // Unlike the students, a family gets an initial at the first clash. Each try starts
            // again from the plain name, so initials don't pile up.
            while (familyNames.contains(name.toUpper()))
                name = padTo(h.surname + QStringLiteral(", ") + parent + QLatin1Char(' ') +
                                 QChar(QLatin1Char('A' + d.below(26))) + QLatin1Char('.'),
                             30);
            familyNames.insert(name.toUpper());
            f.Name = name;
            f.Address = padTo(address, 30);
            f.City = padTo(text(town.city), 15);
            f.State = padTo(QStringLiteral("IL"), 4);
            f.PostalCode = padTo(text(town.postalCode), 10);
            f.MailingName =
                padTo(QStringLiteral("The ") + h.surname + QStringLiteral(" Family"), 35);
            f.Phone1 = padTo(homePhone, 12);
            f.Phone2 = padTo(d.chance(60) ? phone(d) : QStringLiteral("--"), 12);
            f.Phone3 = padTo(QStringLiteral("--"), 12);
            const bool exempt = d.chance(2);
            // For a family the exemption shows as a Z at the start of Misc, where a student has it
            // among the codes.
            f.Misc = padTo(exempt ? QStringLiteral("Z staff family") : QStringLiteral("--"), 60);
            f.MemberClasses = static_cast<int16_t>(famClasses);
            f.ClassMinutes = static_cast<int16_t>(famMinutes);
            // The scale is applied to the minutes of the whole family: members with 60, 45 and 90
            // minutes are charged as one total of 195. The result therefore needn't equal the sum
            // of the members' own tuition fields.
            f.Tuition = exempt ? Currency::fromCents(d.between(0, 30000))
                               : Scale2Tuition(rates, famMinutes);
            f.PrevStatementDate = legacy::toDayNumber(today.addDays(-d.between(1, 40)));
            f.PrevStatementAmount = Currency::fromCents(d.between(0, 60000));
            f.Statuses[0] = QStringLiteral(" ");
            for (std::size_t c = 1; c < f.Statuses.size(); ++c)
                f.Statuses[c] = QStringLiteral("V");
            const bool owes = d.chance(25);
            f.Balances[1] = owes ? f.Tuition : Currency();
            f.Statuses[1] = owes ? QStringLiteral("+") : QStringLiteral("P");
            f.Flags = padTo(d.chance(4) ? QStringLiteral("1000000") : QStringLiteral("0000000"), 7);
        }
    }

    QList<QByteArray> bytes;
    for (const auto& c : classes)
        bytes << c.encode();
    if (!writeRecords(ys.filePath(QStringLiteral("CLASS.DAT")), bytes, false, error))
        return false;
    bytes.clear();
    for (const auto& s : students)
        bytes << s.encode();
    if (!writeRecords(ys.filePath(QStringLiteral("STUDENTS.DAT")), bytes, false, error))
        return false;
    bytes.clear();
    for (const auto& f : families)
        bytes << f.encode();
    if (!writeRecords(ys.filePath(QStringLiteral("FAMILY.DAT")), bytes, false, error))
        return false;

    // The accounts money is taken from: students on their own and families.
    std::vector<int> accounts;
    for (const auto& s : students) {
        // The sign tells the kinds apart: a student on their own is stored as the positive number,
        // a family as the negative one. Members of a family are left out, as their money goes
        // through the family.
        if (s.FamilyNumber <= 0)
            accounts.push_back(s.Number);
    }
    for (const auto& f : families)
        accounts.push_back(-f.Number);

    // E-mail addresses of most students and families; bank accounts of a few.
    QList<QByteArray> studentMail, familyMail, eft;
    for (const auto& s : students) {
        if (!d.chance(70))
            continue;
        EMailAddressRecord e;
        e.Number = s.Number;
        const QStringList parts = s.Name.split(QLatin1Char(','));
        e.Address1 = mailPart(parts.value(1)) + QLatin1Char('.') + mailPart(parts.value(0)) +
                     QString::number(s.Number) + QStringLiteral("@example.net");
        e.Address2 = d.chance(30) ? QStringLiteral("parent") + QString::number(s.Number) +
                                        QStringLiteral("@example.org")
                                  : QString();
        studentMail << e.encode();
    }
    for (const auto& f : families) {
        if (!d.chance(75))
            continue;
        EMailAddressRecord e;
        e.Number = f.Number;
        e.Address1 =
            QStringLiteral("family") + QString::number(f.Number) + QStringLiteral("@example.net");
        familyMail << e.encode();
    }
    for (int account : accounts) {
        if (!d.chance(8))
            continue;
        EftAccount a;
        a.HolderName = QStringLiteral("Account Holder ") + QString::number(std::abs(account));
        a.RoutingNumber = QString::number(d.between(100000000, 999999999));
        a.AccountNumber = scrambleAccountNumber(QString::number(d.between(10000000, 99999999)));
        a.AccountType = d.chance(80) ? QStringLiteral("C") : QStringLiteral("S");
        a.StudFamName = QStringLiteral("Account ") + QString::number(std::abs(account));
        // The sign used in accounts is written here as a letter: 12 becomes S12 and -12 becomes
        // F12.
        a.AccountReference = (account > 0 ? QStringLiteral("S") : QStringLiteral("F")) +
                             QString::number(std::abs(account));
        eft << a.encode();
    }
    // These three go into the program folder rather than the year's. The bank accounts are the one
    // file here written with the owner-only flag set.
    if (!writeRecords(root.filePath(QStringLiteral("StRD2.dat")), studentMail, false, error) ||
        !writeRecords(root.filePath(QStringLiteral("FmRD2.dat")), familyMail, false, error) ||
        !writeRecords(root.filePath(QStringLiteral("EFTRec.dat")), eft, true, error))
        return false;

    // The last numbers given (the year's own file), so that a registration goes on from them.
    LastNumbers last;
    // The highest number is taken, not the count: with gaps in the student numbers, a count would
    // lead to numbers already in use.
    for (const auto& s : students)
        last.student = std::max<int>(last.student, s.Number);
    for (const auto& f : families)
        last.family = std::max<int>(last.family, f.Number);
    // section takes the part of SchoolYearStudio before the first slash, so the file is found by
    // the year and not by the studio.
    if (!WriteLastNumbers(LastNumbersPath(root.path(), SchoolYearStudio.section(QLatin1Char('/'), 0, 0)),
                          last, error))
        return false;

    // A few dated reminders over the year.
    QList<QByteArray> reminders;
    for (int i = 0; i < 24; ++i) {
        ReminderRecord r;
        r.Date = legacy::toDayNumber(today.addDays(d.between(1, 300)));
        r.Message = QStringLiteral("Order recital costumes, batch ") + QString::number(i + 1);
        reminders << r.encode();
    }
    if (!writeRecords(root.filePath(QStringLiteral("Reminder.DAT")), reminders, false, error))
        return false;
    {
        LegacyTextWriter w;
        for (const char* line : {" ", "Level 1", "Level 2", "by Audition"})
            w.writeFields({QString::fromLatin1(line)});
        if (!writeText(w, root.filePath(QStringLiteral("ClassComments.txt")), error))
            return false;
    }

    // The categories: names, tax rates and kinds; then the non-student ones.
    {
        // One file in three runs of twenty: names, then tax rates, then kinds. Entry n of each run
        // belongs to category n, so the runs must stay equally long. A name entry is the number in
        // two places, a space, and the name filled or cut to nine characters.
        LegacyTextWriter months;
        for (int n = 1; n <= 20; ++n)
            months.writeFields({QString::number(n).rightJustified(2, QLatin1Char(' ')) +
                                QLatin1Char(' ') +
                                text(CategoryNames[n - 1]).leftJustified(9, QLatin1Char(' '), true)});
        // Shoes, tights and T-shirts are taxed. The same three numbers are tested again where the
        // income is made, and the two places must agree.
        for (int n = 1; n <= 20; ++n)
            months.writeLine(n == 5 || n == 6 || n == 15 ? QStringLiteral("0.0625")
                                                         : QStringLiteral("0"));
        for (int n = 1; n <= 20; ++n)
            months.writeFields({n == 1   ? QStringLiteral("T")
                                : n == 2 ? QStringLiteral("35")
                                : n == 4 ? QStringLiteral("25")
                                         : QStringLiteral("V")});
        LegacyTextWriter nsic;
        const char* nonStudent[] = {"RENTAL",  "CONCESSION", "AD SALES", "GRANT", "FUNDRAISER",
                                    "VENDING", "MERCH",      "CLINIC",   "PARTY", "OTHER"};
        // Numbering goes on from the twenty student categories, so these are 21 to 30, the range
        // drawn for income without an account.
        for (int n = 0; n < 10; ++n)
            nsic.writeFields({QString::number(n + 21) + QLatin1Char(' ') + text(nonStudent[n])});
        for (int n = 0; n < 10; ++n)
            nsic.writeLine(n == 1 || n == 5 ? QStringLiteral("0.0625") : QStringLiteral("0"));
        if (!writeText(months, ys.filePath(QStringLiteral("MONTHS.DAT")), error) ||
            !writeText(nsic, ys.filePath(QStringLiteral("NSIC.DAT")), error))
            return false;
    }

    // A school year of income, in date order.
    {
        const QDate first(today.year(), 8, 15);
        const int span = static_cast<int>(first.daysTo(QDate(today.year() + 1, 6, 30)));
        QHash<int, const StudentRecord*> byNumber;
        // The map points into students, so that list mustn't change while the map is in use.
        for (const auto& s : students)
            byNumber.insert(s.Number, &s);
        QList<QByteArray> trans;
        trans.reserve(size.transactions);
        // The day grows with i, which gives date order without sorting. With 32,000 transactions
        // over 319 days, about 100 fall on each day and number 16,000 lands on day 159. The
        // product is taken in 64 bits so that larger counts can't overflow, and the divisor is
        // kept at 1 or more.
        for (int i = 0; i < size.transactions; ++i) {
            TransactionRecord t;
            const int day =
                static_cast<int>(static_cast<int64_t>(i) * span / std::max(1, size.transactions));
            t.TransDate = legacy::toDayNumber(first.addDays(day));
            const int method = d.below(8);
            t.Method = static_cast<int16_t>(method);
            t.Reference =
                padTo(method == 3 ? QString::number(d.between(100, 9999)) : QString(), 16);
            t.Memo = padTo(d.chance(10) ? QStringLiteral("thank you") : QString(), 12);
            // The test for an empty list matters as well as the chance: with no accounts, the
            // other branch would index into an empty vector.
            if (d.chance(12) || accounts.empty()) {
                t.AccountRef = 0;
                t.Category = static_cast<int16_t>(d.between(21, 30));
                t.Amount = Currency::fromCents(d.between(500, 50000));
            } else {
                const int account =
                    accounts[static_cast<std::size_t>(d.below(static_cast<int>(accounts.size())))];
                t.AccountRef = static_cast<int16_t>(account);
                const bool tuition = d.chance(70);
                t.Category = static_cast<int16_t>(tuition ? 1 : d.between(2, 20));
                t.Amount = Currency::fromCents(d.between(1500, 40000));
                // Stays null for a family, whose payments are therefore not spread over classes.
                const StudentRecord* s = account > 0 ? byNumber.value(account) : nullptr;
                if (tuition && s && s->Classes[0] > 0) {
                    // Spread over the student's classes, the last taking what is left.
                    Currency left = t.Amount;
                    const int k = s->Classes[0];
                    for (int slot = 1; slot <= k; ++slot) {
                        t.ApportionClass[static_cast<std::size_t>(slot)] =
                            s->Classes[static_cast<std::size_t>(slot)];
                        // Each share is rounded down to a multiple of 100 raw units and the last
                        // slot takes the rest, so the parts add up to the amount exactly. A raw
                        // amount of 1000000 over three classes gives 333300, 333300 and 333400.
                        const Currency part =
                            slot == k ? left : Currency::fromRaw(t.Amount.raw() / k / 100 * 100);
                        t.ApportionAmount[static_cast<std::size_t>(slot)] = part;
                        left = left - part;
                    }
                }
            }
            // One in a hundred is voided by clearing the category only; amount, account and shares
            // stay. It comes before the tax test, so a voided sale gets no tax.
            if (d.chance(1))
                t.Category = 0; // voided
            t.TotalPaid = t.Amount;
            // The amount already contains the tax, so the net part is the amount divided by 1.0625
            // and the tax is what remains: raw 1062500 splits into 1000000 and 62500. The factor
            // matches the 0.0625 written for these categories.
            if (t.Category == 5 || t.Category == 6 || t.Category == 15)
                t.Tax = Currency::fromRaw(t.Amount.raw() - t.Amount.raw() * 10000 / 10625);
            trans << t.encode();
        }
        if (!writeRecords(ys.filePath(QStringLiteral("TRANS.DAT")), trans, false, error))
            return false;
    }

    // The ledger of the first account: a school year of monthly tuition.
    if (!accounts.empty()) {
        // The first student on their own, or family 1 when there is none. The ten amounts, from
        // September to June, are drawn separately and don't add up to the account's balance or its
        // income records.
        const int account = accounts.front();
        QList<QByteArray> entries;
        for (int month = 0; month < 10; ++month) {
            AccountLedgerEntry e;
            e.EntryDate = legacy::toDayNumber(QDate(today.year(), 9, 1).addMonths(month));
            e.Category = 1;
            e.Amount = Currency::fromCents(d.between(4000, 12000));
            e.Description = padTo(QStringLiteral("Tuition"), 16);
            entries << e.encode();
        }
        // The file is named by kind and number: ST12.DAT for student 12 and FM1.DAT for family 1.
        const QString name = (account > 0 ? QStringLiteral("ST") : QStringLiteral("FM")) +
                             QString::number(std::abs(account)) + QStringLiteral(".DAT");
        if (!writeRecords(ys.filePath(name), entries, false, error))
            return false;
    }

    // An attendance sheet per class: its first 55 students in file order, ten
    // weekly dates from September, mostly present.
    std::vector<std::vector<int16_t>> enrolled(static_cast<std::size_t>(classes.size()) + 1);
    for (const auto& s : students) {
        for (int k = 1; k <= 25; ++k) {
            const int c = s.Classes[static_cast<std::size_t>(k)];
            if (c < 1 || c > classes.size())
                continue;
            auto& list = enrolled[static_cast<std::size_t>(c)];
            // The limit keeps the list within the slots of a sheet, since positions in it are used
            // as slot numbers below. Enrolled in the class record has no such limit and can be
            // higher than the number of students on the sheet.
            if (list.size() < AttendanceRecord::Slots &&
                std::find(list.begin(), list.end(), s.Number) == list.end())
                list.push_back(s.Number);
        }
    }
    QList<QByteArray> sheets;
    for (int c = 1; c <= classes.size(); ++c) {
        AttendanceRecord r = AttendanceRecord::blank();
        // Every class gets the same ten dates, whatever its weekday: 09/01, 09/08 and so on to
        // 11/03. The remaining fields stay as blank() leaves them.
        for (int k = 0; k < 10; ++k)
            r.Dates[static_cast<std::size_t>(k)] =
                QDate(today.year(), 9, 1).addDays(7 * k).toString(QStringLiteral("MM/dd"));
        const auto& list = enrolled[static_cast<std::size_t>(c)];
        for (std::size_t slot = 0; slot < list.size(); ++slot) {
            r.Students[slot] = list[slot];
            // About 92% are P, 5.6% A and 2.4% L. Each mark is two characters wide, the second a
            // space.
            for (int k = 0; k < 10; ++k)
                r.Marks[static_cast<std::size_t>(k)][slot] =
                    d.chance(92) ? QStringLiteral("P ")
                                 : (d.chance(70) ? QStringLiteral("A ") : QStringLiteral("L "));
        }
        // A class without students still gets its sheet, so that the position in the file remains
        // the class number.
        sheets << r.encode();
    }
    return writeRecords(ys.filePath(QStringLiteral("ATTEND.DAT")), sheets, false, error);
}

} // namespace bv::bench
