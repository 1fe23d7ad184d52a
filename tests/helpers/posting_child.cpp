// A program that posts one global charge (tuition to every student not in a
// family and every family) on the school in the program folder it is given,
// for the test that kills it at random moments. It prints "ready" when the
// school is open and the charge is about to begin, then "done <count>".
// Any box it would show ends it with status 3.

#include "bench/benchservices.h"
#include "core/appcontext.h"
#include "core/data/familyfile.h"
#include "core/data/studentfile.h"
#include "core/settings.h"
#include "core/startup.h"
#include "income/globalpostings.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {

class NoBoxes : public bv::bench::BenchDialogs {
public:
    using bv::platform::Dialogs::message;
    bv::platform::Answer message(const bv::platform::MessageSpec& spec) override {
        std::fprintf(stderr, "box: %s\n%s\n", qPrintable(spec.title), qPrintable(spec.text));
        std::exit(3);
    }
};

} // namespace

int main(int argc, char** argv) {
    using namespace bv;
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: posting_child <program folder>\n");
        return 2;
    }
    ProgramState state;
    NoBoxes dialogs;
    bench::BenchClock clock;
    bench::BenchPrinting printing;
    AppContext ctx{state, platform::Services{&dialogs, &printing, &clock, nullptr, nullptr}};
    state.folders.ProgramFolder = QString::fromLocal8Bit(argv[1]);
    if (ReadDataRoot(ctx) == Flow::EndProgram || LoadConfiguration(ctx) == Flow::EndProgram ||
        OpenStudentFile(ctx) == Flow::EndProgram || OpenFamilyFile(ctx) == Flow::EndProgram)
        return 2;
    state.setIncomeDate(clock.today());

    GlobalCharge c;
    c.category = 1;
    c.categoryName = QStringLiteral("TUITION");
    c.kind = QStringLiteral("T");
    c.description = QStringLiteral("Tuition");
    c.boxes.students = c.boxes.families = true;
    c.boxes.statuses.fill(true);
    std::printf("ready\n");
    std::fflush(stdout);
    const GlobalRunResult r = PostGlobalCharge(ctx, c);
    if (!r.ok)
        return 1;
    std::printf("done %d\n", r.count);
    std::fflush(stdout);
    return 0;
}
