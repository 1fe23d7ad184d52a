#pragma once

#include "core/appcontext.h"
#include "core/files/paths.h"
#include "support/folderbytes.h"

#include <QMap>
#include <QStringList>
#include <QString>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

namespace bv::test {

using FolderBytes = QMap<QString, QByteArray>;

// A posting's writes as the test's fault seam sees them: the n-th refused
// (refuseAt), or the disk full from the n-th on (fullFrom); 0 = never.
inline void MeetWrites(AppContext& ctx, int refuseAt, int fullFrom,
                       std::optional<DiskFullAfter>& full) {
    ctx.postingWriteFault = [&full, refuseAt, fullFrom, n = 0](const QString&) mutable {
        ++n;
        if (n == fullFrom)
            full.emplace(0);
        return n == refuseAt ? WriteFault::Fail : WriteFault::None;
    };
}

// Runs post, letting it show any boxes: which ones a fault brings depends on
// where it meets the posting. Other failures count as usual.
template <class Post> void ShowingAnyBoxes(Post post) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        post();
    }
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& r = results.GetTestPartResult(i);
        if (r.failed() && !QString::fromUtf8(r.message()).contains("Unexpected message box"))
            ADD_FAILURE_AT(r.file_name() ? r.file_name() : "", r.line_number()) << r.message();
    }
}

// One run of a full-disk test: post's writes met as refuseAt and fullFrom say
// (MeetWrites), or, on the clean run (0, 0), counted into writes; its boxes
// let through (ShowingAnyBoxes). Afterwards the disk has room again and the
// seam is cleared. Gives the files under dataRoot.
template <class Post>
FolderBytes PostMeetingWrites(AppContext& ctx, int refuseAt, int fullFrom, int& writes,
                              const QString& dataRoot, Post post) {
    std::optional<DiskFullAfter> full;
    MeetWrites(ctx, refuseAt, fullFrom, full);
    if (refuseAt == 0 && fullFrom == 0) {
        ctx.postingWriteFault = [&writes](const QString&) {
            ++writes;
            return WriteFault::None;
        };
    }
    ShowingAnyBoxes(post);
    full.reset();
    ctx.postingWriteFault = {};
    return BytesUnder(dataRoot);
}

// A disk that fills at any of a posting's writes leaves no garbage: each
// file is byte for byte as the whole posting leaves it or as a write refused
// at some point leaves it (each account whole or as before: no half record,
// no NUL, no stray line), or not there where one of those has it not there.
// run(refuseAt, fullFrom) posts on a fresh school and gives its files afterwards.
inline void ExpectAFullDiskToLeaveNoGarbage(
    const std::function<FolderBytes(int refuseAt, int fullFrom)>& run, int writes) {
    ASSERT_GE(writes, 2);
    std::vector<FolderBytes> clean;
    clean.push_back(run(0, 0)); // the whole posting
    for (int k = 1; k <= writes; ++k)
        clean.push_back(run(k, 0));
    for (int k = 1; k <= writes; ++k) {
        SCOPED_TRACE(k);
        const FolderBytes files = run(0, k);
        QStringList names = files.keys();
        for (const FolderBytes& c : clean)
            names += c.keys();
        names.removeDuplicates();
        for (const QString& name : names) {
            bool matched = false;
            for (const FolderBytes& c : clean) {
                matched = matched || (files.contains(name) == c.contains(name) &&
                                      files.value(name) == c.value(name));
            }
            EXPECT_TRUE(matched) << "the disk full from write " << k << " left "
                                 << name.toStdString() << " as no clean ending leaves it";
        }
    }
}

} // namespace bv::test
