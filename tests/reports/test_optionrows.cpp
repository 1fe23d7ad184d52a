#include "reports/windows/frmCards.h"
#include "reports/windows/frmLabels.h"
#include "reports/windows/frmQuery.h"

#include "queryschool.h"
#include "support/typing.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

using namespace bv;
using namespace bv::test;

// Every row of options of the report windows, each kept to one choice by its
// window: the arrows move the focus along the row and choose the option they
// reach, and the window does what a click on it does.
TEST(ReportOptionRows, TheArrowsChooseTheOptionTheyReachAndTheWindowFollows) {
    QuerySchool s;
    frmLabels labels(s.env.ctx);
    labels.Form_Load();
    frmCards cards(s.env.ctx);
    cards.Form_Load();
    frmQuery query(s.env.ctx);
    query.Form_Load();
    query.frameICA->show(); // as a category's analysis shows it
    query.frameICA->raise();

    struct Case {
        const char* what;
        QWidget* window;
        std::vector<QRadioButton*> row;
        int from;
        std::vector<Qt::Key> keys;
        int chosen;
        std::function<void()> follows; // what the window did as a click does it
    };
    const auto rowOf = [](const auto& options) {
        return std::vector<QRadioButton*>(options.begin(), options.end());
    };
    const Case cases[] = {
        {"labels, the stock", &labels, rowOf(labels.optType), 1, {Qt::Key_Down}, 2,
         [&] { EXPECT_EQ(labels.labelKind(), LabelKind::OneByTwoFiveEighths); }},
        {"labels, the stock, Up at the top", &labels, rowOf(labels.optType), 1,
         {Qt::Key_Up, Qt::Key_Up}, 0,
         [&] { EXPECT_EQ(labels.labelKind(), LabelKind::Continuous); }},
        {"labels, the sort", &labels, rowOf(labels.optSort), 0, {Qt::Key_Down}, 1,
         [&] { EXPECT_FALSE(labels.chkCodes->isEnabled()); }},
        {"labels, the class labels", &labels, rowOf(labels.optClass), 0, {Qt::Key_Down}, 1,
         [&] {
             EXPECT_FALSE(labels.optMailing[0]->isChecked());
             EXPECT_FALSE(labels.optSort[1]->isEnabled());
         }},
        {"cards, the kind of card", &cards, rowOf(cards.optType), 0,
         std::vector<Qt::Key>(8, Qt::Key_Down), 8,
         [&] { EXPECT_FALSE(cards.optWhom[0]->isEnabled()); }},
        {"query, the queries", &query, rowOf(query.optQ), 0, {Qt::Key_Down, Qt::Key_Down}, 2,
         [&] { EXPECT_TRUE(query.optDP[1]->isEnabled()); }},
        {"query, the category analysis", &query, rowOf(query.optICA), 0,
         std::vector<Qt::Key>(4, Qt::Key_Down), 4,
         [&] {
             EXPECT_FALSE(query.optDP[1]->isEnabled());
             EXPECT_TRUE(query.optDP[0]->isChecked());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ShowActive(c.window));
        c.row[std::size_t(c.from)]->setFocus(Qt::TabFocusReason);
        for (const Qt::Key key : c.keys)
            KeyAsX(QApplication::focusWidget(), key);
        ExpectKeysOnTheChosenOption(c.row, c.chosen);
        c.follows();
    }
}
