// The date edit driven as a user drives it: keys, clicks and focus moves on a
// real window under the offscreen platform, in the library's dd/mm/yyyy.
#include "controls/dateedit.h"
#include "platform/data/field.h"
#include "tests/support/windows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// Failures show texts, not their bytes.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using veska::test::showActive;

namespace {

// A window with a line edit, the date edit and another line edit, in tab
// order, so that Tab enters and leaves the date edit.
class DateEditWindow : public ::testing::Test {
protected:
    // The date format and the beep handler are set before the control exists, since neither
    // belongs to one instance. The signals are connected after the date is set and the focus is on
    // the first line edit, so nothing done during set-up is counted.
    void SetUp() override {
        veska::data::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
        TDateEdit::setBeepHandler([this] { ++beeps; });
        window = std::make_unique<QWidget>();
        window->setWindowTitle("DateEdit");
        before = new QLineEdit(window.get());
        before->setGeometry(10, 10, 120, 24);
        edit = new TDateEdit(window.get());
        edit->setObjectName("AdrockDateTimeEdit1");
        edit->setGeometry(10, 44, 120, 24);
        after = new QLineEdit(window.get());
        after->setGeometry(10, 78, 120, 24);
        window->resize(200, 120);
        // The window has to be active, as focus moves and key events depend on it.
        ASSERT_TRUE(showActive(window.get()));
        edit->setDate(QDate(2024, 3, 4));
        before->setFocus(Qt::OtherFocusReason);
        QObject::connect(edit, &TDateEdit::entered, [this] { ++enters; });
        QObject::connect(edit, &TDateEdit::exited, [this] { ++exits; });
        // Records the text shown at the moment of each refusal. With this handler in place a
        // refusal is not expected to beep.
        edit->setOnRefused([this](TDateEdit* e) { refusals << e->displayText(); });
    }
    void TearDown() override {
        // The window goes first, while the counters its signals write to still exist. The beep
        // handler holds this test object and would outlive it, so it is cleared; the format is put
        // back because one test changes it.
        window.reset();
        TDateEdit::setBeepHandler({});
        veska::data::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    }

    // Goes through the first line edit, so that the control is entered anew by Tab even if it
    // already had the focus. That selects the whole text, and the next key typed replaces it.
    void tabIn() {
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(edit->hasFocus());
    }

    void type(const QString& keys) { veska::test::typeKeys(edit, keys); }

    // Owns the window and, through Qt's parent relation, the three edits. The plain pointers below
    // are no longer valid once it is reset.
    std::unique_ptr<QWidget> window;
    QLineEdit* before = nullptr;
    TDateEdit* edit = nullptr;
    QLineEdit* after = nullptr;
    QStringList refusals;
    int beeps = 0;
    int enters = 0;
    int exits = 0;
};

// ---------------------------------------------------------------------------
// Typing, from the way the control was entered or from a caret position.

constexpr int kTab = -1;   // entered with Tab: all selected
// Negative, like kTab, so that neither can be taken for a caret position, which runs from 0 to 10.
constexpr int kClick = -2; // entered with a click in the middle of the text: all selected

// Each case starts from 04/03/2024. Caret positions count the separators too: the day is at 0 and
// 1, the month at 3 and 4, the year at 6 to 9, and 10 is the end.
struct TypingCase {
    const char* name;
    int caret; // kTab, kClick, or the caret placed in the focused control
    const char* keys;
    const char* text;
    QDate date; // null: not a possible date
};

// After Tab or a click, typing starts from an empty mask, so "1/" would pad the day to 01; from a
// caret the other digits stay, so "1/" at 0 turns 04 into 14 and moves on. Digits run over into
// the next section: "0719" at the month fills 07 and then the first half of the year, turning 2024
// into 1924. In the keys, \b is Backspace and \x7f is Delete.
const TypingCase kTypingCases[] = {
    {"TabThenDateWithSeparators", kTab, "10/05/2025", "10/05/2025", {2025, 5, 10}},
    {"TabThenDigitsOnly", kTab, "10052025", "10/05/2025", {2025, 5, 10}},
    {"ClickThenDigits", kClick, "01022023", "01/02/2023", {2023, 2, 1}},
    {"ClickThenAnotherDay", kClick, "13032024", "13/03/2024", {2024, 3, 13}},
    {"FullStopsAndHyphensTypeTheSeparator", kTab, "10.05-2025", "10/05/2025", {2025, 5, 10}},
    {"ShortSectionsArePadded", kTab, "1/5/2024", "01/05/2024", {2024, 5, 1}},
    {"WhatIsTypedShowsBlanksForTheRest", kTab, "1005", "10/05/____", {}},
    {"LettersAndBlanksAreRefused", kTab, "a 1x0", "10/__/____", {}},
    {"TheMaskHoldsNoMoreDigits", kTab, "1005202577", "10/05/2025", {2025, 5, 10}},
    {"ImpossibleDateStaysAsTyped", kTab, "31022024", "31/02/2024", {}},
    {"DayZeroStaysAsTyped", kTab, "00012024", "00/01/2024", {}},
    {"CaretAtTheStartOverwritesTheDay", 0, "15", "15/03/2024", {2024, 3, 15}},
    {"CaretInTheDayOverwritesFromThere", 1, "9", "09/03/2024", {2024, 3, 9}},
    {"TheSecondDigitStepsOverTheSeparator", 0, "123", "12/33/2024", {}},
    {"CaretAtTheMonth", 3, "0719", "04/07/1924", {1924, 7, 4}},
    {"CaretAtTheYear", 6, "1999", "04/03/1999", {1999, 3, 4}},
    {"CaretInTheYear", 8, "30", "04/03/2030", {2030, 3, 4}},
    {"CaretAtTheEndTypesNothing", 10, "5", "04/03/2024", {2024, 3, 4}},
    {"SeparatorInAFilledSectionMovesToTheNext", 1, "/1", "04/13/2024", {}},
    {"SeparatorWithTheRestFilledMovesOn", 0, "1/", "14/03/2024", {2024, 3, 14}},
    // Backspace and Delete blank a digit; the others stay where they are.
    {"BackspaceAtTheEnd", 10, "\b", "04/03/202_", {}},
    {"BackspaceRightAfterASeparator", 3, "\b", "0_/03/2024", {}},
    {"BackspaceThenADigitRetypesIt", 10, "\b\b5", "04/03/205_", {}},
    {"BackspaceAtTheStartChangesNothing", 0, "\b", "04/03/2024", {2024, 3, 4}},
    {"DeleteAtTheStart", 0, "\x7f", "_4/03/2024", {}},
    {"DeleteTwiceBlanksTheDay", 0, "\x7f\x7f", "__/03/2024", {}},
    {"DeleteStepsOverTheSeparator", 1, "\x7f\x7f", "0_/_3/2024", {}},
    {"DeleteAtTheEndChangesNothing", 10, "\x7f", "04/03/2024", {2024, 3, 4}},
    {"BackspaceOverTheWholeSelectionBlanksIt", kTab, "\b", "__/__/____", {}},
    {"DeleteOverTheWholeSelectionBlanksIt", kTab, "\x7f", "__/__/____", {}},
};

// Found by googletest through the parameter's type, so that a failure shows the case's name and
// not the bytes of the struct.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class DateEditTyping : public DateEditWindow, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(DateEditTyping, FillsTheMaskFromTheCaret) {
    const TypingCase& c = GetParam();
    if (c.caret == kTab) {
        tabIn();
    } else if (c.caret == kClick) {
        // x = 40 lies within the text of the control, which is 120 wide. Being the click that
        // brings the focus, it selects everything and does not place the caret.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(40, 12));
        ASSERT_TRUE(edit->hasFocus());
    } else {
        tabIn();
        // Placing the caret drops the selection made by Tab. Were it still there, the first key
        // would replace the whole date and the case would not test the caret.
        edit->setCursorPosition(c.caret);
        ASSERT_FALSE(edit->hasSelectedText());
    }
    type(QString::fromLatin1(c.keys));
    EXPECT_EQ(edit->displayText(), QString::fromLatin1(c.text));
    EXPECT_EQ(edit->date(), c.date);
    EXPECT_TRUE(edit->hasFocus()) << "no key of these leaves the control";
}

// The case names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, DateEditTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DateEditWindow, FirstClickSelectsAllSecondPlacesTheCaret) {
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(50, 12));
    EXPECT_EQ(edit->selectedText(), "04/03/2024");
    EXPECT_EQ(enters, 1);
    // The control already has the focus, so this click places the caret: 4 pixels in is before the
    // first digit. The 2 then overwrites the 0 of 04, which gives 24.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, 12));
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 0);
    type("2");
    EXPECT_EQ(edit->displayText(), "24/03/2024");
    EXPECT_EQ(enters, 1);
}

TEST_F(DateEditWindow, ASelectionIsReplacedByWhatIsTyped) {
    tabIn();
    // Typing over a selection blanks what was selected and fills it from its start. Two digits
    // fill the month again, while a single 1 over the four of the year leaves 1___. Text outside
    // the selection stays.
    edit->setSelection(3, 2); // the month
    type("11");
    EXPECT_EQ(edit->displayText(), "04/11/2024");
    edit->setSelection(6, 4);
    type("1");
    EXPECT_EQ(edit->displayText(), "04/11/1___");
}

TEST_F(DateEditWindow, PastedTextFillsTheMask) {
    struct Case {
        const char* pasted;
        const char* text;
    };
    // The separators in the pasted text are optional: both forms fill the same mask.
    const Case cases[] = {{"10/05/2025", "10/05/2025"}, {"10052025", "10/05/2025"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        tabIn();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->displayText(), QString::fromLatin1(c.text));
    }
}

// The signal reports changes of the date, not keys. The first digit makes the date impossible and
// sends one null date, the next six change nothing, and the eighth completes 10/05/2025 and sends
// it.
TEST_F(DateEditWindow, DateChangedFollowsTheText) {
    QList<QDate> seen;
    QObject::connect(edit, &TDateEdit::dateChanged, [&](const QDate& d) { seen << d; });
    tabIn();
    type("1005202");
    type("5");
    EXPECT_EQ(seen, (QList<QDate>{QDate(), QDate(2025, 5, 10)}));
}

// The dates that can be shown run from 01/01/1900 to 31/12/9999. A null date and the day before
// the range both leave the mask blank.
TEST_F(DateEditWindow, SetDateWritesTheMaskAndBlanksWhatCannotBeShown) {
    struct Case {
        QDate date;
        const char* text;
    };
    const Case cases[] = {
        {{2024, 2, 29}, "29/02/2024"},  {{1900, 1, 1}, "01/01/1900"},
        {{9999, 12, 31}, "31/12/9999"}, {{}, "__/__/____"},
        {{1899, 12, 31}, "__/__/____"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit->setDate(c.date);
        EXPECT_EQ(edit->displayText(), QString::fromLatin1(c.text));
    }
}

// The short date format decides the order of the sections and the separator.
TEST_F(DateEditWindow, FollowsTheShortDateFormat) {
    struct Case {
        const char* format;
        const char* keys;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-mm-dd", "20250510", "2025-05-10"},
        {"m/d/yy", "05102025", "05/10/2025"},
        {"dd.mm.yyyy", "10/5/2025", "10.05.2025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Changed while the control exists, so it has to follow the new format without being made
        // again.
        veska::data::setShortDateFormat(QString::fromLatin1(c.format));
        tabIn();
        type(QString::fromLatin1(c.keys));
        EXPECT_EQ(edit->displayText(), QString::fromLatin1(c.text));
        EXPECT_EQ(edit->date(), QDate(2025, 5, 10));
    }
}

// ---------------------------------------------------------------------------
// Leaving

TEST_F(DateEditWindow, TabLeavesWithAPossibleDateAndRunsTheExitOnce) {
    tabIn();
    // 2024 is a leap year, so 29 February is a possible date and Tab may leave.
    type("29022024");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "Tab does not step through the sections";
    EXPECT_EQ(edit->date(), QDate(2024, 2, 29));
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(refusals.isEmpty());
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(edit->hasFocus()) << "Backtab comes back";
    EXPECT_EQ(enters, 2);
}

TEST_F(DateEditWindow, AnImpossibleDateIsRefusedAndTheFocusStays) {
    struct Case {
        const char* name;
        const char* keys;
        const char* text;
    };
    // 31/12/1899 is a real day but lies before the first one allowed. Half-typed and blank masks
    // are refused just as impossible days are.
    const Case cases[] = {
        {"no 31st of February", "31022024", "31/02/2024"},
        {"no day 0", "00012024", "00/01/2024"},
        {"no month 13", "01132024", "01/13/2024"},
        {"no year before 1900", "31121899", "31/12/1899"},
        {"half typed", "1005", "10/05/____"},
        {"blank", "\b", "__/__/____"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before left its refusals, one exit and another date behind. Clearing them lets
        // the counts below hold for one case.
        refusals.clear();
        exits = 0;
        edit->setDate(QDate(2024, 3, 4));
        tabIn();
        type(QString::fromLatin1(c.keys));
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(refusals, QStringList{QString::fromLatin1(c.text)}) << "one refusal";
        EXPECT_TRUE(edit->hasFocus()) << "the focus stays";
        EXPECT_EQ(edit->displayText(), QString::fromLatin1(c.text)) << "never changed";
        EXPECT_EQ(edit->selectedText(), edit->displayText()) << "all selected, to retype";
        EXPECT_EQ(exits, 0) << "no exit logic for an impossible date";

        // Clicking another control is refused the same way.
        QTest::mouseClick(after, Qt::LeftButton);
        // The list is not cleared between Tab and the click, so two means that the click was
        // refused once.
        EXPECT_EQ(refusals.size(), 2);
        EXPECT_TRUE(edit->hasFocus());

        // The refusal left the whole text selected, so typing replaces it without clearing it
        // first, and the possible date then lets Tab through.
        type("01012024");
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus());
        EXPECT_EQ(exits, 1);
    }
    // Every refusal above went to the handler set in SetUp, so none of them may beep as well.
    EXPECT_EQ(beeps, 0);
}

TEST_F(DateEditWindow, WithoutAHandlerARefusalBeeps) {
    // Without a handler the beep is what tells the user of the refusal; the focus stays just as it
    // does with one.
    edit->setOnRefused(nullptr);
    tabIn();
    type("3102");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(edit->hasFocus());
}

// Switching to another window takes the focus from the control, but it is no attempt to leave it:
// the half-typed text is neither refused nor changed, and the focus is back when the window is.
TEST_F(DateEditWindow, AWindowSwitchIsNoExit) {
    tabIn();
    type("3102"); // half typed: leaving would be refused
    QWidget other;
    ASSERT_TRUE(showActive(&other));
    EXPECT_TRUE(refusals.isEmpty());
    window->activateWindow();
    // Activation arrives through the event loop, so the focus is checked after waiting for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(enters, 1) << "coming back is no new entry";
    EXPECT_EQ(edit->displayText(), "31/02/____");
}

// ---------------------------------------------------------------------------
// The calendar popup

TEST_F(DateEditWindow, PopupOpensOnF4AltDownAndTheButton) {
    struct Case {
        const char* name;
        std::function<void(TDateEdit*)> open;
    };
    const Case cases[] = {
        {"F4", [](TDateEdit* e) { QTest::keyClick(e, Qt::Key_F4); }},
        {"Alt+Down", [](TDateEdit* e) { QTest::keyClick(e, Qt::Key_Down, Qt::AltModifier); }},
        {"button", [](TDateEdit* e) { QTest::mouseClick(e->popupButton(), Qt::LeftButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaving the control here counts as an exit of the case before, so the counters are
        // cleared after the focus has moved.
        before->setFocus();
        enters = exits = 0;
        // A click on the button is itself the entry into the control, so this case skips Tab. In
        // all three cases one entry is expected at the end.
        if (std::string(c.name) != "button")
            tabIn();
        c.open(edit);
        ASSERT_TRUE(edit->isPopupVisible());
        EXPECT_EQ(edit->calendar()->selectedDate(), QDate(2024, 3, 4));
        EXPECT_EQ(edit->calendar()->minimumDate(), QDate(1900, 1, 1));
        // The key goes to whatever has the focus, which is inside the popup and no longer the date
        // edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(edit->isPopupVisible());
        EXPECT_EQ(edit->date(), QDate(2024, 3, 4)) << "Esc changes nothing";
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(exits, 0) << "opening the popup is no exit";
        EXPECT_EQ(enters, 1) << "returning from the popup is no entry";
    }
}

TEST_F(DateEditWindow, PopupTakesTheDateClickedOrChosenWithEnter) {
    tabIn();
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(edit->isPopupVisible());
    // Enter on the day the arrows moved to.
    QWidget* grid = QApplication::focusWidget();
    ASSERT_NE(grid, nullptr);
    // From 4 March, Right moves one day to the 5th and Down one week to the 12th; Return takes
    // that day and closes the popup.
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(edit->isPopupVisible());
    EXPECT_EQ(edit->displayText(), "12/03/2024");
    EXPECT_TRUE(edit->hasFocus());

    // A click on a day.
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(edit->isPopupVisible());
    QDate clicked;
    // The expected day is learnt from the calendar's own signal, so the test does not have to work
    // out which day lies at a given point of the grid.
    QObject::connect(edit->calendar(), &QCalendarWidget::clicked, [&](QDate d) { clicked = d; });
    // QCalendarWidget does not expose its grid, so it is looked up among the children as an item
    // view.
    auto* days = edit->calendar()->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    // The middle of the grid is a day of the month shown.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->viewport()->rect().center());
    EXPECT_FALSE(edit->isPopupVisible());
    ASSERT_TRUE(clicked.isValid());
    EXPECT_EQ(edit->date(), clicked);
    // Opening the popup twice and choosing a day twice is no exit; the Tab that follows is the
    // first one.
    EXPECT_EQ(exits, 0);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(exits, 1);
}

} // namespace
