// The posting journal's reader takes any bytes without harm: a journal it
// cannot read whole gives nothing to apply, and every image it gives is one
// the program could have written.
#include "core/data/postingjournal.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const bv::PostingJournalText j =
        bv::ParsePostingJournal(QStringLiteral("/data/2024-25/STUDIO1"), bytes);
    if (!j.problem.isEmpty() && (!j.images.empty() || j.hasHeld))
        std::abort();
    for (const bv::Posting::Image& im : j.images) {
        if (im.path.isEmpty() || im.offset < 0 || im.length < 0)
            std::abort();
        // The second name is always the file's own, never another file.
        if (im.kind == bv::Posting::Image::Kept && im.kept != im.path + QStringLiteral(".KEPT"))
            std::abort();
    }
    for (const auto& h : j.held) {
        if (h.path.isEmpty() || h.length < 0 || h.sum.size() != 16)
            std::abort();
    }
    return 0;
}
