// One copy of a program started on a program folder, for the tests that run
// two copies on one data folder. Each box it shows is printed as
// "box <title>: <text>" (line breaks as " | ") and answered with its default
// button. A start that ends prints "ended"; one that goes on prints
// "running", then waits for a line on its standard input before it ends.
// "brought forward" is printed when another copy asks it to come forward.
//
//   running_copy office <program folder> [<backup folder>]
//   running_copy names <program folder>
//
// With a backup folder (location data) the office copy then restores it,
// printing "staging" once the first file is in the staging folder and waiting
// there for a line, then "restored" or "restore failed: <file>: <reason>".

#include "core/appcontext.h"
#include "core/windows/runningcopy.h"
#include "namesfile/namesstartup.h"
#include "office/restore.h"
#include "office/windows/frmBusyStart.h"
#include "office/windows/mainstartup.h"
#include "platform/qt/singleinstance.h"
#include "support/fakeservices.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <string>

namespace {

using namespace bv;
using platform::Answer;

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

std::string waitForLine() {
    char buffer[256];
    return std::fgets(buffer, sizeof buffer, stdin) ? std::string(buffer) : std::string();
}

class PrintedDialogs : public platform::Dialogs {
public:
    using platform::Dialogs::message;
    Answer message(const platform::MessageSpec& spec) override {
        say(QStringLiteral("box ") + spec.title + QStringLiteral(": ") +
            QString(spec.text).replace(QStringLiteral("\r\n"), QStringLiteral(" | ")));
        const std::vector<Answer> answers = platform::ButtonAnswers(spec.buttons);
        const auto index = std::size_t(spec.defaultButton - 1);
        return index < answers.size() ? answers[index] : answers.front();
    }
    std::optional<QString> input(const platform::InputSpec& spec) override {
        say(QStringLiteral("input ") + spec.title);
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> openFileName(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> folderName(const QString&, const QString&, const QStringList&) override {
        return std::nullopt;
    }
    void beep() override {}
    int execModal(QWidget*) override { return 0; }
};

void restore(const ProgramState& state, const QString& backup) {
    const RestorePlan plan = PlanRestore(BackupKind::Location, backup, state.folders);
    if (!plan.refusal.isEmpty()) {
        say(QStringLiteral("restore failed: ") + plan.refusal);
        return;
    }
    int copies = 0;
    RestoreProblem problem;
    const bool done = RunRestore(
        plan, QStringLiteral("09-03-24"), [](int, int) {}, &problem,
        [&](RestoreStep step, const QString&) {
            if (step == RestoreStep::StagingCopy && ++copies == 2) {
                say(QStringLiteral("staging"));
                waitForLine();
            }
            return false;
        });
    say(done ? QStringLiteral("restored")
             : QStringLiteral("restore failed: ") + problem.file + QStringLiteral(": ") +
                   problem.reason);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 ||
        (args[1] != QLatin1String("office") && args[1] != QLatin1String("names"))) {
        std::fprintf(stderr, "usage: running_copy office|names <program folder> [<backup>]\n");
        return 2;
    }
    test::FakeServices fakes;
    PrintedDialogs dialogs;
    platform::Services services = fakes.services();
    services.dialogs = &dialogs;
    ProgramState state;
    state.folders.ProgramFolder = args[2];
    AppContext ctx{state, services};
    platform::SingleInstance instance;
    QObject::connect(&instance, &platform::SingleInstance::activationRequested,
                     [] { say(QStringLiteral("brought forward")); });

    if (args[1] == QLatin1String("office")) {
        const StartupRun run = RunStartupSequence(ctx, instance);
        if (run.splash)
            run.splash->close();
        if (run.flow == Flow::EndProgram) {
            say(QStringLiteral("ended"));
            return 0;
        }
    } else {
        UseNamesFileProfile(state);
        NamesFileState names;
        NamesContext nc{ctx, names};
        if (StartNamesFile(nc, [&] {
                return HoldDataFolder(ctx, instance, state.folders.DataRoot);
            }) == Flow::EndProgram) {
            say(QStringLiteral("ended"));
            return 0;
        }
    }
    say(QStringLiteral("running"));
    if (args.size() > 3)
        restore(state, args[3]);
    // Runs, answering other copies, until a line comes.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        waitForLine();
        app.quit();
    });
    return app.exec();
}
