#pragma once

#include "core/appcontext.h"
#include "core/windows/navigator.h"

#include <QCloseEvent>
#include <QString>
#include <QWidget>
#include <functional>

namespace bv {

// The windows the classes window opens for the class work (enrolment,
// measurements, the note): opened with the classes window disabled, and on
// leaving the classes window enabled and shown again with its class file
// read anew, the companion hidden and unloaded.
QWidget* OpenFromClassesWindow(AppContext& ctx, QWidget* classesWindow, const QString& name);
void ReturnToClassesWindow(AppContext& ctx, QWidget* self, const QString& name);

// The window's close box leaves as its Esc button does; once left it closes.
inline void CloseThroughEsc(QCloseEvent* event, bool left, const std::function<void()>& esc) {
    if (left) {
        event->accept();
        return;
    }
    event->ignore();
    esc();
}

// Registers a window W under its name, made and loaded afresh on every
// opening; its programEnd signal (a failed write of the student file) runs
// endProgram.
template <class W>
void RegisterClassCompanion(Navigator& navigator, AppContext& ctx, const QString& name,
                            std::function<void()> endProgram) {
    navigator.registerWindow(name, [&ctx, endProgram] {
        auto* w = new W(ctx);
        QObject::connect(w, &W::programEnd, w, [endProgram] {
            if (endProgram)
                endProgram();
        });
        w->Form_Load();
        return w;
    });
}

} // namespace bv
