/*
 * Sets up a school on disk for tests: a data root with year folders, a program state read from a
 * starting configuration, fake services with a fixed clock, and a saved settings file. The
 * constructor does all the work in order, and the accessors then read the settings or look for a
 * year's folder under the same root.
 */
#pragma once

#include "core/settings.h"
#include "support/fakeservices.h"
#include "support/fixture.h"

#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>

namespace bv::test {

// A school in 2024-25 with two locations, the practice year and the years
// around it on its list (each with its folder), saved settings and a level-2 login.
struct YearsSchool {
    SchoolFixture school{QStringLiteral("2024-25")};
    FakeServices fakes;
    ProgramState state;
    // Built from state and fakes, so it must stay declared after both.
    AppContext ctx{state, fakes.services()};

    YearsSchool() {
        school.applyTo(state);
        fakes.clock.setNow(QDateTime(QDate(2024, 9, 3), QTime(10, 0, 5)));
        // Fills the state first; the year, list and locations set below replace what it read.
        EXPECT_TRUE(ReadConfigurationLines(
            SplitTextLines(StartingConfiguration(school.dataRoot())), state));
        state.folders.CurrentYear = QStringLiteral("2024-25");
        QStringList years{QStringLiteral("0000-00"), QStringLiteral("2022-23"),
                          QStringLiteral("WNTR-23"), QStringLiteral("2024-25"),
                          QStringLiteral("2025-26")};
        for (const QString& y : years)
            QDir().mkpath(QDir(school.dataRoot()).filePath(y + QStringLiteral("/STUDIO1")));
        QDir().mkpath(QDir(school.dataRoot()).filePath(QStringLiteral("2024-25/STUDIO2")));
        // Pads the list to 20 entries, here five names and 15 empty strings, after the folders are
        // made.
        while (years.size() < 20)
            years << QString();
        state.config.YearList = years;
        state.config.LocationCount = 2;
        state.config.LocationNames = QStringList{QStringLiteral("Main Street"),
                                                 QStringLiteral("Uptown"), QStringLiteral("NA"),
                                                 QStringLiteral("NA"), QStringLiteral("NA")};
        // Saved once the list and locations are in place, so the file holds them too.
        EXPECT_TRUE(SaveConfiguration(ctx));
        state.access = AccessState{2, true};
    }

    QString settingsPath() const { return school.inProgram(QStringLiteral("BVWStud.ini")); }
    QByteArray settings() const { return school.readFile(settingsPath()); }
    QString yearFolder(const QString& name) const {
        return QDir(school.dataRoot()).filePath(name);
    }
    bool exists(const QString& name) const { return QFileInfo::exists(yearFolder(name)); }
};

} // namespace bv::test
