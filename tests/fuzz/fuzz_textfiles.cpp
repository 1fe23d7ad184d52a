// The quoted-text reader takes any bytes and always comes to the end.
#include "core/files/textfiles.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bv::LegacyTextReader fields(bytes);
    bv::LegacyTextWriter writer;
    // Every call takes at least one character, or reports the end.
    for (qsizetype i = 0; i <= bytes.size() + 1 && !fields.atEnd(); ++i) {
        const QString f = fields.field();
        writer.writeFields({f, QString::number(i)});
    }
    if (!fields.atEnd() && !fields.ranOut())
        std::abort();
    bv::LegacyTextReader lines(bytes);
    for (qsizetype i = 0; i <= bytes.size() + 1 && !lines.atEnd(); ++i)
        (void)lines.line();
    if (!lines.atEnd() && !lines.ranOut())
        std::abort();
    bv::LegacyTextReader back(writer.data());
    while (!back.atEnd() && !back.ranOut())
        (void)back.field();
    return 0;
}
