// The settings reader takes any file: it reads it or refuses it, and what it
// writes back from a file it read is a settings file it reads again.
#include "core/programstate.h"
#include "core/settings.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    bv::ProgramState state;
    if (!bv::ReadConfigurationLines(bv::SplitTextLines(bytes), state))
        return 0;
    bv::BuildYearStudioFolder(state);
    (void)bv::LocationCaptionSuffixFor(state);
    (void)bv::IsZeroSetting(state.config.ConfigOptions[5]);
    (void)bv::SettingsDate(state.config.ConfigOptions[11]);
    const QByteArray written = bv::JoinTextLines(bv::ConfigurationLines(state));
    bv::ProgramState again;
    if (!bv::ReadConfigurationLines(bv::SplitTextLines(written), again))
        std::abort();
    return 0;
}
