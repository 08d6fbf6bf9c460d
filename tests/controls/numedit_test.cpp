// The numeric edit driven as a user drives it: keys, clicks and focus moves on
// a real window under the offscreen platform, in pt_BR and in en_US.
#include "controls/numedit.h"
#include "tests/support/windows.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using veska::test::showActive;

namespace {

// A window with the edit and a plain line edit after it in tab order, so that
// Tab leaves the numeric edit.
class NumEditWindow : public ::testing::Test {
protected:
    // The default locale and the beep handler belong to the whole process, not to this window, so
    // TearDown has to put both back.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        TNumEdit::setBeepHandler([this] { ++beeps; });
        window = std::make_unique<QWidget>();
        window->setWindowTitle("NumEdit");
        edit = new TNumEdit(window.get());
        edit->setObjectName("NumEdit1");
        edit->setGeometry(10, 10, 160, 24);
        other = new QLineEdit(window.get());
        other->setGeometry(10, 44, 160, 24);
        window->resize(180, 80);
        ASSERT_TRUE(showActive(window.get()));
        // The focus is parked on the other edit before the counters are connected. An entry caused
        // by showing the window is therefore not counted, and each test starts with the numeric
        // edit unfocused.
        other->setFocus(Qt::OtherFocusReason);
        QObject::connect(edit, &TNumEdit::entered, [this] { ++enters; });
        QObject::connect(edit, &TNumEdit::exited, [this] { ++exits; });
    }
    // The window goes first, taking both edits with it. The handler captures this fixture and must
    // be cleared before the fixture is destroyed; the locale is reset because several tests switch
    // it to en_US.
    void TearDown() override {
        window.reset();
        TNumEdit::setBeepHandler({});
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // Enters the edit with Tab (as a user would), then puts a text in it.
    void enterWith(const QString& text) {
        // The focus has to come before the text: entering rewrites what the edit holds, so a text
        // such as "-" or "12," set beforehand would not survive as given.
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(text);
    }
    // The same, with the edit accepting only values from `min` to `max`.
    void enterWithin(const QString& text, double min = 1, double max = 10) {
        // Setting a text outside the limits is allowed, since the range is checked on leaving.
        // Tests use this to start from a refused value.
        edit->setMinValue(min);
        edit->setMaxValue(max);
        enterWith(text);
    }

    void type(const QString& keys) { veska::test::typeKeys(edit, keys); }

    // Owns both edits through Qt's parent-child tree; the two plain pointers below are invalid
    // once it is reset.
    std::unique_ptr<QWidget> window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    // GoogleTest builds a new fixture for each test, so the three counters start at zero; a test
    // that loops over cases has to reset them itself.
    int beeps = 0;
    int enters = 0;
    int exits = 0;
};

// ---------------------------------------------------------------------------
// Typing: rows written for a comma locale; the en_US run swaps "," and "."
// in the start text, the keys and the expected text.

constexpr int kAll = -1; // select the whole text before typing

// Positions count characters. Swapping "," and "." keeps the length, so the same selection and
// caret hold in both locales. `beeps` is the number of refused keys in the whole of `keys`.
struct KeyCase {
    const char* name;
    const char* start;
    int decimals;
    int selectionStart; // or kAll
    int selectionLength;
    const char* keys; // "\b" is backspace
    const char* text;
    double value;
    int caret;
    int beeps;
};

// A separator typed after the 1 of "12345" makes "1,2345", which is cut to two decimals: "1,23".
// With "23" selected the result is the same, so the selected digits stay as decimals instead of
// being deleted. A digit inside full decimals pushes the last one out: 9 before the 5 of "123,45"
// makes "123,495", cut to "123,49". At the very end there is nothing to push out, so it beeps;
// that is the one beep of "-1234,567", whose 7 is refused.
const KeyCase kKeyCases[] = {
    // the separator keys
    {"FullStopTypesTheSeparator", "12", 2, 2, 0, ".", "12,", 12, 3, 0},
    {"CommaTypesTheSeparator", "12", 2, 2, 0, ",", "12,", 12, 3, 0},
    {"NoSeparatorWithoutDecimals", "12", 0, 2, 0, ".,", "12", 12, 2, 2},
    {"SeparatorInsideCutsToTheDecimals", "12345", 2, 1, 0, ",", "1,23", 1.23, 2, 0},
    {"SeparatorOverSelectionCutsFromItsStart", "12345", 2, 1, 2, ",", "1,23", 1.23, 2, 0},
    {"SeparatorNearTheEndCutsNothing", "12345", 2, 4, 0, ",", "1234,5", 1234.5, 5, 0},
    {"SecondSeparatorJumpsPastTheFirst", "1,5", 2, 0, 0, ",", "1,5", 1.5, 2, 0},
    {"SeparatorReplacesAWholeSelection", "1,5", 2, kAll, 0, ".", ",", 0, 1, 0},
    // the sign toggle
    {"MinusNegatesAndCaretStaysBeforeTheDigit", "12,50", 2, 0, 0, "-", "-12,50", -12.5, 1, 0},
    {"MinusTwiceRestores", "12,50", 2, 0, 0, "--", "12,50", 12.5, 0, 0},
    {"MinusInTheMiddleKeepsTheDigit", "12,50", 2, 3, 0, "-", "-12,50", -12.5, 4, 0},
    {"MinusOnNegativeInTheMiddle", "-12,50", 2, 3, 0, "-", "12,50", 12.5, 2, 0},
    {"MinusOnZeroIsSwallowed", "0,00", 2, 2, 0, "-", "0,00", 0, 2, 0},
    {"MinusOverWholeTextLeavesALoneMinus", "12,50", 2, kAll, 0, "-", "-", 0, 1, 0},
    {"MinusOverPartialSelectionToggles", "12,50", 2, 1, 3, "-", "-12,50", -12.5, 2, 0},
    {"TypingANegativeFromEmpty", "", 2, 0, 0, "-1234,567", "-1234,56", -1234.56, 8, 1},
    // nothing in front of the minus sign
    {"DigitInFrontOfMinusRefused", "-12", 2, 0, 0, "5", "-12", -12, 0, 1},
    {"BackspaceInFrontOfMinusRefused", "-12", 2, 0, 0, "\b", "-12", -12, 0, 1},
    {"DigitOverSelectionIncludingMinus", "-12", 2, 0, 2, "5", "52", 52, 1, 0},
    {"LoneMinusTakesDigitsAfterIt", "-", 2, 1, 0, "7", "-7", -7, 2, 0},
    // the decimal part
    {"DigitInFullDecimalsPushesTheLastOut", "123,45", 2, 5, 0, "9", "123,49", 123.49, 6, 0},
    {"DigitRightAfterSeparatorPushesTheLastOut", "1,23", 2, 2, 0, "9", "1,92", 1.92, 3, 0},
    {"DigitAtTheEndOfFullDecimalsBeeps", "123,45", 2, 6, 0, "9", "123,45", 123.45, 6, 1},
    {"DigitOverSelectedDecimalReplacesIt", "123,45", 2, 5, 1, "9", "123,49", 123.49, 6, 0},
    {"BackspaceAtTheEnd", "123,45", 2, 6, 0, "\b", "123,4", 123.4, 5, 0},
    {"BackspaceInsideTheDecimals", "123,45", 2, 5, 0, "\b", "123,5", 123.5, 4, 0},
    {"DigitsBeforeSeparatorAreFree", "123,45", 2, 1, 0, "78", "17823,45", 17823.45, 3, 0},
    // refused characters
    {"LetterRefused", "12", 2, 2, 0, "a", "12", 12, 2, 1},
    {"BlankAndPlusRefused", "12", 2, 2, 0, " +", "12", 12, 2, 2},
};

// Stays in the unnamed namespace beside KeyCase so that GoogleTest finds it, also when the row is
// printed as part of a tuple.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

// The window fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class NumEditKeys : public NumEditWindow,
                    public ::testing::WithParamInterface<std::tuple<KeyCase, const char*>> {};

// Both characters are exchanged in a single pass, so "1.234,5" becomes "1,234.5". Two replacements
// one after the other would turn both into the same character.
QString inLocale(const char* text, bool swap) {
    QString s = QString::fromLatin1(text);
    if (swap) {
        for (QChar& c : s)
            c = c == u',' ? u'.' : c == u'.' ? u',' : c;
    }
    return s;
}

TEST_P(NumEditKeys, GiveTextValueAndCaret) {
    const auto& [c, localeName] = GetParam();
    const bool fullStop = QLocale(localeName).decimalPoint() == ".";
    // The edit was built under pt_BR in SetUp, so the en_US run also shows that the separators are
    // looked up at use and not kept from construction.
    QLocale::setDefault(QLocale(localeName));

    // Changing the decimals rewrites the current text, so this has to come before the start text
    // is put in.
    edit->setDecimals(c.decimals);
    enterWith(inLocale(c.start, fullStop));
    // The selection is placed after entering, because entering selects the whole text and would
    // override it.
    if (c.selectionStart == kAll)
        edit->selectAll();
    else
        edit->setSelection(c.selectionStart, c.selectionLength);
    type(inLocale(c.keys, fullStop));

    EXPECT_EQ(edit->text(), inLocale(c.text, fullStop));
    EXPECT_DOUBLE_EQ(edit->value(), c.value);
    EXPECT_EQ(edit->cursorPosition(), c.caret);
    EXPECT_EQ(beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Table, NumEditKeys,
                         ::testing::Combine(::testing::ValuesIn(kKeyCases),
                                            ::testing::Values("pt_BR", "en_US")),
                         [](const auto& info) {
                             // Gives names such as "MinusTwiceRestores_en_US". The locale is spelt
                             // with an underscore, as a hyphen is not allowed in a test name.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param);
                         });

// ---------------------------------------------------------------------------
// Keys outside the number filter

TEST_F(NumEditWindow, ShortcutsAreNotTypedCharacters) {
    // A known clipboard text makes the later check meaningful: it would change if Ctrl+C copied
    // anything or if the clipboard were emptied.
    QApplication::clipboard()->setText("before");
    enterWith("123,45");
    edit->setCursorPosition(5); // decimal part full: a typed digit would push one out
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "123,45");
    EXPECT_EQ(QApplication::clipboard()->text(), "before") << "nothing selected, nothing copied";
    QTest::keyClick(edit, Qt::Key_Return);
    // With the caret at 5, Delete removes the 5 behind it and leaves "123,4". Neither Return nor
    // Delete may count as a refused character, hence no beep.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "123,4");
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditWindow, PastedTextIsReadByTheTextRules) {
    // Pasting does not go through the key filter: letters, group marks and the trailing blank stay
    // in the text. The value is still 1234.5, because reading skips them.
    QApplication::clipboard()->setText("R$ 1.234,5 ");
    enterWith("");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "R$ 1.234,5 ");
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(edit->formattedText(), "1.234,50");
}

TEST_F(NumEditWindow, InputMethodTextPassesTheSameFilter) {
    enterWith("1");
    edit->setCursorPosition(1);
    QInputMethodEvent composed;
    // The committed string arrives in one piece but is filtered character by character: 2 gives
    // "12", the letter is refused with a beep, the full stop becomes the separator and 5 follows
    // it, giving "12,5".
    composed.setCommitString("2a.5");
    QApplication::sendEvent(edit, &composed);
    EXPECT_EQ(edit->text(), "12,5");
    EXPECT_EQ(beeps, 1);
}

TEST_F(NumEditWindow, ReadOnlyIgnoresTheSignKey) {
    enterWith("12,50");
    edit->setReadOnly(true);
    // At the start of a positive number the sign key would normally negate it, so an unchanged
    // text shows that read-only covers the toggle as well as plain digits.
    edit->setCursorPosition(0);
    type("-5");
    EXPECT_EQ(edit->text(), "12,50");
}

TEST_F(NumEditWindow, TypingStopsWhereTheWidthEnds) {
    // How many digits fit depends on the font, so the checks below give bounds instead of an exact
    // count.
    edit->resize(60, 24);
    enterWith("");
    type("12345678901234567890");
    const QString typed = edit->text();
    EXPECT_GT(typed.size(), 2);
    EXPECT_LT(typed.size(), 20);
    // Each key that no longer fits is dropped with one beep, so accepted characters and beeps add
    // up to the 20 keys typed.
    EXPECT_EQ(beeps, 20 - typed.size());
    EXPECT_TRUE(QString("12345678901234567890").startsWith(typed));
    // a digit over a selection still fits, and so does editing after a backspace
    type("\b9");
    // The backspace frees one place and the 9 takes it, so the length ends where it was.
    EXPECT_EQ(edit->text().size(), typed.size());
}

TEST_F(NumEditWindow, TypingStopsAtTheIntegerDigitsAllowed) {
    struct Case {
        const char* name;
        const char* start;
        // A caret of -2 selects the first character instead of placing the caret.
        int caret;
        const char* keys;
        const char* text;
        int beeps;
    };
    // The limit counts digits in front of the separator only. With four allowed, "123456" stops at
    // "1234" with two beeps, ",56" still goes in, and "-1234" is accepted although it is five
    // characters long.
    const Case cases[] = {
        {"digits beyond the fourth are refused", "", 0, "123456", "1234", 2},
        {"the decimals stay free", "1234", 4, ",56", "1234,56", 0},
        {"in front of the separator too", "1234,56", 0, "9", "1234,56", 1},
        {"a digit over a selected one still goes in", "1234", -2, "9", "9234", 0},
        {"the minus sign is no digit", "1234", 4, "-", "-1234", 0},
    };
    edit->setMaxIntegerDigits(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture and one edit, so the count has to start again for each of
        // them.
        beeps = 0;
        enterWith(c.start);
        if (c.caret == -2)
            edit->setSelection(0, 1);
        else
            edit->setCursorPosition(c.caret);
        type(c.keys);
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(beeps, c.beeps);
    }
}

// ---------------------------------------------------------------------------
// Value, decimals and the object name

TEST_F(NumEditWindow, SetValueWritesFixedNotation) {
    edit->setValue(3.14159);
    EXPECT_EQ(edit->text(), "3,14");
    // The text is rewritten from the value it shows, not from the number first set: 3.14159 is
    // already "3,14", becomes "3", and going to three decimals gives "3,000". Digits lost to
    // rounding do not come back.
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), "3");
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), "3,000");
    edit->setValue(-1234567.5);
    EXPECT_EQ(edit->text(), "-1234567,500");

    QLocale::setDefault(QLocale("en_US"));
    edit->setValue(2.5);
    EXPECT_EQ(edit->text(), "2.500");
}

TEST_F(NumEditWindow, TextEqualToTheNameReadsAsZero) {
    // Under the usual reading the letters would be skipped and the name would give 1. A text equal
    // to the object name is an exception and counts as zero; one character more and the digits are
    // read again, giving 12.
    edit->setText("NumEdit1");
    EXPECT_EQ(edit->value(), 0.0);
    edit->setText("NumEdit12");
    EXPECT_EQ(edit->value(), 12.0);
}

TEST_F(NumEditWindow, ConstructedState) {
    TNumEdit fresh;
    EXPECT_EQ(fresh.text(), "");
    EXPECT_EQ(fresh.value(), 0.0);
    EXPECT_EQ(fresh.decimals(), 2);
    EXPECT_TRUE(fresh.showSeparator());
    // Both limits at zero mean that no range is checked, so a new edit accepts any value on
    // leaving.
    EXPECT_EQ(fresh.minValue(), 0.0);
    EXPECT_EQ(fresh.maxValue(), 0.0);
    EXPECT_EQ(fresh.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// ---------------------------------------------------------------------------
// Entering: the text is rewritten plainly and all of it is selected

TEST_F(NumEditWindow, EnteringByTabRewritesAndSelectsAll) {
    // A text set without the focus stays as it is. Entering then reads it as 1234.5 and writes it
    // back without groups and with two decimals.
    edit->setText("1.234,5");
    QTest::keyClick(other, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), "1234,50");
    EXPECT_EQ(edit->selectedText(), "1234,50");
    EXPECT_EQ(enters, 1);
}

TEST_F(NumEditWindow, FirstClickSelectsAllSecondPlacesTheCaret) {
    edit->setValue(1234.5);
    // A plain line edit would only put the caret where the click lands. Here the click that brings
    // the focus must leave everything selected, also after the mouse button is released.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 12));
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "1234,50");
    EXPECT_EQ(enters, 1);

    QApplication::processEvents(); // the user sees the selection before clicking again
    // The text is right-aligned, so a click near the right edge lands at its end: position 7, the
    // length of "1234,50". The edit already has the focus, so this is no second entry.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, 12));
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 7);
    EXPECT_EQ(enters, 1);
}

// ---------------------------------------------------------------------------
// Leaving: the range check

struct RangeCase {
    // `passes` tells whether Tab may leave the edit with this text.
    const char* name;
    double minValue;
    double maxValue;
    const char* text;
    bool passes;
};

// The check is off only when both limits are zero. With 0 and 100, the zero is a real lower limit
// and -1 is refused. With 1 and 0 no value can pass: 5 is above the maximum and 0 is below the
// minimum.
const RangeCase kRangeCases[] = {
    {"BothZeroSwitchesTheCheckOff", 0, 0, "-5", true},
    {"InsideRange", 1, 10, "5", true},
    {"LowerBoundInclusive", 1, 10, "1", true},
    {"UpperBoundInclusive", 1, 10, "10", true},
    {"JustAboveUpperBound", 1, 10, "10,01", false},
    {"BelowLowerBound", 1, 10, "0,99", false},
    {"NegativeRange", -5, -1, "-3", true},
    {"MinOneMaxZeroRefusesPositive", 1, 0, "5", false},
    {"MinOneMaxZeroRefusesZero", 1, 0, "0", false},
    {"OnlyUpperBoundSetRefusesAbove", 0, 100, "101", false},
    {"OnlyUpperBoundSetRefusesNegative", 0, 100, "-1", false},
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class NumEditRange : public NumEditWindow, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(NumEditRange, LeavingByTab) {
    const RangeCase& c = GetParam();
    edit->setMinValue(c.minValue);
    edit->setMaxValue(c.maxValue);
    int failures = 0;
    // A handler replaces the beep, which is why no beeps are expected below even for the rows that
    // fail.
    edit->setOnOutOfRange([&](TNumEdit* sender) {
        EXPECT_EQ(sender, edit);
        ++failures;
    });
    enterWith(c.text);
    QTest::keyClick(edit, Qt::Key_Tab);

    // Leaving either succeeds, with one exit and no handler call, or fails, with the focus back in
    // the edit, one handler call and no exit signal.
    EXPECT_EQ(edit->hasFocus(), !c.passes);
    EXPECT_EQ(failures, c.passes ? 0 : 1);
    EXPECT_EQ(exits, c.passes ? 1 : 0);
    EXPECT_EQ(beeps, 0);
    if (!c.passes) {
        EXPECT_EQ(edit->text(), c.text) << "the typed text stays for correction";
        // Everything is selected after a failure, so the next key typed replaces the refused
        // value.
        EXPECT_EQ(edit->selectedText(), edit->text());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NumEditRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumEditWindow, RangeFailureWithoutHandlerBeepsAndKeepsFocus) {
    // 11 is just above the default upper limit of 10 that enterWithin sets.
    enterWithin("11");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(enters, 1) << "taking the focus back is no new entry";

    type("5"); // replaces the selected 11
    // 5 lies within 1 to 10, so this second Tab leaves the edit and gives the only exit signal.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEditWindow, ClearingTheFocusRunsTheExitLogic) {
    // What a form does before reading its controls: the typed value counts.
    enterWith("");
    type("250,5");
    // Dropping the focus from code takes the same path as Tab, including the exit signal. No
    // limits are set yet, so 250,5 passes.
    edit->clearFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_DOUBLE_EQ(edit->value(), 250.5);

    enterWithin("250", 1, 100);
    // The value 250 is above the limit of 100, so the edit takes the focus back even though no
    // other control was asking for it.
    edit->clearFocus();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(beeps, 1);
}

// Tab moves from one failing edit to another. When the first takes the focus back, the second
// loses it while holding an invalid 0; if that ran its own check too, each would keep pulling the
// focus from the other.
TEST_F(NumEditWindow, TwoFailingEditsDoNotFightForTheFocus) {
    auto* second = new TNumEdit(window.get());
    second->setGeometry(10, 44, 160, 24);
    QWidget::setTabOrder(edit, second);
    int secondFailures = 0;
    second->setOnOutOfRange([&](TNumEdit*) { ++secondFailures; });
    for (TNumEdit* e : {edit, second}) {
        e->setMinValue(1);
        e->setMaxValue(10);
    }
    second->setValue(0);
    enterWith("0");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(beeps, 1);
    // The second edit had the focus only until the first reclaimed it, so its check must not have
    // run.
    EXPECT_EQ(secondFailures, 0);
}

TEST_F(NumEditWindow, SwitchingWindowsIsNotLeaving) {
    // 50 is outside 1 to 10, so any range check during the switch would show up as a beep.
    enterWithin("50");
    QWidget elsewhere;
    ASSERT_TRUE(showActive(&elsewhere));
    EXPECT_EQ(beeps, 0);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(edit->hasFocus());
    // Coming back to the window is no new entry either: the counter stays at 1 and the text stays
    // "50", where an entry would have rewritten it as "50,00".
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(edit->text(), "50");
}

TEST_F(NumEditWindow, ClosingTheWindowSkipsTheCheckAndReopeningEntersAgain) {
    enterWithin("50");
    // Hiding takes the focus away with an invalid 50 in the edit. The check must not run here, as
    // it would beep and try to hold the focus in a window that is going away.
    window->hide();
    EXPECT_EQ(beeps, 0);

    window->show();
    // The offscreen platform does not reactivate a window shown again.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(enters, 2) << "the focus comes back as a new entry";
    // The added decimals show that the entry really ran again and rewrote the text, unlike a
    // return from another window.
    EXPECT_EQ(edit->text(), "50,00");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(beeps, 1) << "and leaving it is checked again";
}

// ---------------------------------------------------------------------------
// Painting while unfocused

TEST_F(NumEditWindow, UnfocusedShowsGroupsFocusedShowsPlainText) {
    edit->setValue(1234567.891);
    // The groups exist only in the formatted text shown without the focus; text() stays plain, and
    // switching the separator off changes just this display.
    EXPECT_EQ(edit->formattedText(), "1.234.567,89");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->formattedText(), "1234567,89");
    edit->setShowSeparator(true);
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(edit->text(), "1234567,89");

    // The separators are read when used: the same control writes and shows
    // the next value in the new locale.
    edit->clearFocus();
    // Changing the default locale does not touch the edit by itself; the setValue that follows
    // writes the text with the new separator.
    QLocale::setDefault(QLocale("en_US"));
    edit->setValue(1234567.891);
    EXPECT_EQ(edit->text(), "1234567.89");
    EXPECT_EQ(edit->formattedText(), "1,234,567.89");
}

// The columns that hold text pixels, as [first, last], inside the frame.
std::pair<int, int> inkColumns(const QImage& image) {
    // Starting values for an image without ink: the result is then [width, -1], with first above
    // last, which the caller recognises as no text drawn.
    int first = image.width(), last = -1;
    // Four pixels on each side are left out so that the frame is not taken for text.
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            if (qGray(image.pixel(x, y)) < 110) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST_F(NumEditWindow, UnfocusedTextFollowsTheAlignment) {
    edit->setValue(1234.5);
    const int width = edit->width();
    struct {
        Qt::Alignment alignment;
        const char* name;
    } rows[] = {{Qt::AlignLeft, "left"}, {Qt::AlignRight, "right"}, {Qt::AlignHCenter, "centre"}};
    for (const auto& row : rows) {
        // The other edit still has the focus, so the grab shows the text as painted while
        // unfocused. The vertical flag is added each time because setAlignment replaces both
        // directions.
        edit->setAlignment(row.alignment | Qt::AlignVCenter);
        const QImage image = edit->grab().toImage();
        image.save(QString("numedit-%1.png").arg(row.name));
        const auto [first, last] = inkColumns(image);
        ASSERT_LT(first, last) << row.name << ": no text drawn";
        // `last` is itself an inked column, hence the extra 1: in an edit 160 wide, ink ending at
        // column 155 leaves a gap of 4.
        const int leftGap = first, rightGap = width - 1 - last;
        if (row.alignment == Qt::AlignLeft) {
            EXPECT_LT(leftGap, 10) << row.name;
        } else if (row.alignment == Qt::AlignRight) {
            EXPECT_LT(rightGap, 10) << row.name;
        } else {
            // Centred text can be off by a few pixels, since digits have uneven blank margins and
            // the spare width may be odd.
            EXPECT_NEAR(leftGap, rightGap, 3) << row.name;
        }
    }
}

TEST_F(NumEditWindow, DisabledTextIsDrawnGrey) {
    edit->setValue(8888);
    // The darkest pixel inside the frame stands for the text colour, because the softened edges of
    // the digits are lighter than their strokes.
    const auto darkest = [&] {
        const QImage image = edit->grab().toImage();
        int gray = 255;
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < image.width() - 4; ++x)
                gray = std::min(gray, qGray(image.pixel(x, y)));
        return gray;
    };
    // Measured before disabling, so the comparison is relative and does not depend on the
    // palette's exact text colour.
    const int enabled = darkest();
    edit->setEnabled(false);
    EXPECT_GT(darkest(), enabled + 40);
}

} // namespace
