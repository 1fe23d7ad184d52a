/*
 * Registers a factory that builds the dialer window around the student or family on show. Captions
 * are read when a window is built, while the phone numbers and the way back are looked up when the
 * dialer asks for them. CallerCode decides both, so it has to keep its value while the dialer is
 * open.
 */
#include "office/windows/officedialer.h"

#include "core/windows/frmDialer.h"
#include "core/windows/navigator.h"
#include "records/studentfields.h"

namespace bv {

namespace {

bool ForStudent(const ProgramState& st) {
    return st.handOver.CallerCode == QLatin1String("S");
}

DialerSetup OfficeDialerSetup(AppContext& ctx) {
    const ProgramState& st = ctx.state;
    const QString& labels = st.config.ConfigOptions[13];
    DialerSetup setup;
    setup.captions = {PhoneLabelCaption(labels, 0), PhoneLabelCaption(labels, 1),
                      PhoneLabelCaption(labels, 2)};
    // Holds a reference to the state, not a copy of the numbers. Phones 0 and 1 give Phone1 and
    // Phone2; other values give Phone3.
    setup.phone = [&st](int phone) {
        const auto& s = st.files.StudentRec;
        const auto& f = st.files.FamilyRec;
        const bool student = ForStudent(st);
        switch (phone) {
        case 0:
            return student ? s.Phone1 : f.Phone1;
        case 1:
            return student ? s.Phone2 : f.Phone2;
        default:
            return student ? s.Phone3 : f.Phone3;
        }
    };
    setup.topTwips = 3600;
    setup.shiftTwips = 60;
    setup.portErrorNumber = PortErrorNumber::Shown;
    setup.closed = [&ctx] {
        if (Navigator* nav = ctx.navigator) {
            nav->enableCaller(ForStudent(ctx.state) ? QStringLiteral("S") : QStringLiteral("F"));
            nav->unload(QStringLiteral("frmDialer"));
        }
    };
    return setup;
}

} // namespace

void RegisterOfficeDialer(Navigator& navigator, AppContext& ctx,
                          std::shared_ptr<platform::SerialLine> line) {
    // The dialer gets a raw pointer, so the lambda's own copy of the shared pointer keeps the line
    // alive.
    navigator.registerWindow(QStringLiteral("frmDialer"), [&ctx, line] {
        return new frmDialer(ctx, line.get(), OfficeDialerSetup(ctx));
    });
}

} // namespace bv
