/*
 * Builds the About window: its texts, the links, the button, and the column that shows them. Each
 * clickable label is tied to a handler of the window, and these handlers open a page in the
 * browser and then close the window. The labels are made first, because the event hooks and the
 * layout both take the finished pointers.
 */
#include "core/webpages.h"
#include "core/windows/centring.h"
#include "core/windows/controlevents.h"
#include "core/windows/windowtables.h"
#include "office/windows/frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bv {

// Customised with a title hint alone, the title bar asks for no close button; leaving goes through
// the button or Esc. The context is kept by reference and has to outlive the window.
frmAbout::frmAbout(AppContext& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Brelvano"));
    setModal(false);
    events_ = new ControlEvents(this, ctx_);
    const QString& crlf = ctx_.state.CrLf;

    auto label = [this](const char* name, const QString& text, const QString& tip = {}) {
        QLabel* l = MakeLabel(this, QString::fromLatin1(name), text, tip);
        // Left to itself, Qt guesses the format and would read text that looks like HTML as
        // markup.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter);
        return l;
    };
    lblTitle = label("lblTitle", QStringLiteral("Brelvano"));
    // font() gives a copy, so the label changes only at setFont. A 9 point font becomes 19 point.
    QFont title = lblTitle->font();
    title.setPointSize(title.pointSize() + 10);
    title.setBold(true);
    lblTitle->setFont(title);
    lblDescription = label("lblDescription", QStringLiteral("Version 8.10.01 [07.23.09.07:40]"));
    // The label breaks its lines at a line feed alone.
    QString description2 = QStringLiteral("Please, check our web site every few weeks for important "
                                          "information, updates, and the latest news.") +
                           crlf + QStringLiteral("Build = [month.day.year.hour:minute].");
    lblDescription2 = label("lblDescription2",
                            description2.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    lblURL1 = label("lblURL1", ProductHomePage, QStringLiteral(" Click Here To Access Our Web Site "));
    lblURL2 = label("lblURL2", ProductUpdatePage, QStringLiteral(" Click Here To Access Update Page "));
    lblURL3 = label("lblURL3", QStringLiteral("Internet Support: ") + ProductSupportPage,
                    QStringLiteral(" Click Here To Access Our Web Support Page "));
    for (QLabel* l : {lblURL1, lblURL2, lblURL3}) {
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color: blue;"));
        l->setCursor(Qt::PointingHandCursor);
    }
    Label3 = label("Label3", QStringLiteral("Published by Brelvano Software"));
    // This label is not underlined like the links, but it answers a click too and opens the same
    // page as lblURL3.
    Label3->setCursor(Qt::PointingHandCursor);
    lblNotice = label("lblNotice",
                      QStringLiteral("This program is protected by copyright law.  Copying or "
                                     "passing it on without the publisher's leave is not allowed."));
    lblAuthor = label("lblAuthor", QStringLiteral("Written for dance schools by the Brelvano team."));
    lblHours = label("lblHours",
                     QStringLiteral("Support hours: Monday to Friday, 9:00 AM to 5:00 PM."));

    cmdOK = MakeButton(this, QStringLiteral("cmdOK"), QStringLiteral("Esc"),
                       QStringLiteral("Close Window"), [this] { cmdOK_Click(); });
    // Enter presses the default button, while Esc arrives through reject; both end in cmdOK_Click.
    cmdOK->setDefault(true);

    events_->attach(lblURL1, {.click = [this] { lblURL1_Click(); }});
    events_->attach(lblURL2, {.click = [this] { lblURL2_Click(); }});
    events_->attach(lblURL3, {.click = [this] { lblURL3_Click(); }});
    events_->attach(Label3, {.click = [this] { Label3_Click(); }});

    auto* layout = new QVBoxLayout(this);
    // The order of this list is the order on the screen, whatever order the labels were made in.
    for (QLabel* l : {lblTitle, lblDescription, lblDescription2, lblURL1, lblURL2, lblURL3, Label3,
                      lblNotice, lblAuthor, lblHours})
        layout->addWidget(l);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    // A twip is a twentieth of a point, so the size stands for 325 by 288 points.
    resize(twipsToPixels(6500), twipsToPixels(5760));
    centreOnScreen(this, 102);
}

} // namespace bv
