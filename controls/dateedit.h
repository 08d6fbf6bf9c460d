#pragma once
// TDateEdit: a single-line edit for a date, with masked input and a
// calendar popup.
//
// The text is always the mask of the short date format (data::shortDateFormat,
// read when the control is entered or given a date): two digits of day, two
// of month and four of year in that format's order, with its separator. In
// the library's "dd/mm/yyyy" the empty mask reads "__/__/____". Typed digits
// fill the mask from the caret, left to right, stepping over the separators;
// typing a separator is optional (right after a separator it is taken as
// that one, inside a section whose rest is blank it pads the section with
// leading zeros: "1/5/2024" types 01/05/2024). Backspace and Delete blank a
// digit and leave the others where they are. Entering the control by Tab or
// by a click selects all of it, so what is typed replaces the date; a click
// in the focused control places the caret.
//
// F4, Alt+Down or the button at the right open a calendar; a click or Enter
// there takes its date, Esc closes it without a change.
//
// Tab and Enter never step between the sections: Tab leaves the control, and
// Enter is the window's (the report forms move to the next control).
// Leaving the control with an impossible date (31/02/2024, 00/01/2024, a
// blank or half-typed mask, a year before 1900) is refused: the refusal
// handler runs (or the control beeps), all of the text is selected and the
// focus stays. Nothing is ever changed into another date.
//
//   auto* baseDate = new TDateEdit(form);
//   baseDate->setObjectName("AdrockDateTimeEdit1");
//   baseDate->setDate(QDate(2024, 3, 4));             // text "04/03/2024"
//   baseDate->setOnRefused([](TDateEdit* e) { /* tell the user */ });
//   QObject::connect(baseDate, &TDateEdit::exited, [] { /* exit logic */ });
#include "controls/lineentry.h"

#include <QDate>
#include <QLineEdit>

#include <functional>

class QCalendarWidget;
class QFrame;
class QToolButton;

class TDateEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)

public:
    explicit TDateEdit(QWidget* parent = nullptr);
    ~TDateEdit() override;

    // The first and last day the control takes.
    static QDate minimumDate() { return QDate(1900, 1, 1); }
    static QDate maximumDate() { return QDate(9999, 12, 31); }

    // The date the text denotes, or a null date while the text is not a
    // possible date between minimumDate() and maximumDate().
    QDate date() const;
    // Writes the date into the mask; a null or impossible date blanks it.
    void setDate(const QDate& date);
    bool hasPossibleDate() const { return date().isValid(); }

    // Called with the control when leaving it is refused; without a handler
    // the control beeps. Either way it then selects all and keeps the focus.
    void setOnRefused(std::function<void(TDateEdit*)> handler);

    // The calendar popup.
    void showPopup();
    void hidePopup();
    bool isPopupVisible() const;
    // Made when first shown; null before. The popup window is its parent.
    QCalendarWidget* calendar() const { return m_calendar; }
    QToolButton* popupButton() const { return m_button; }

    // Every refusal without a handler beeps through this hook; an empty
    // function restores the default, QApplication::beep().
    static void setBeepHandler(std::function<void()> handler);

signals:
    // Focus arrived (a real entry, not the return from the popup).
    void entered();
    // Focus left with a possible date.
    void exited();
    // The date the text denotes changed (a null date while it is impossible).
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sets the mask of the current short date format, keeping the date.
    void applyMask();
    // A separator typed inside a day or month whose rest is blank.
    bool padSection();
    void takeCalendarDate(const QDate& date);
    void placeButton();
    static void beep();

    QToolButton* m_button = nullptr;
    QFrame* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
    std::function<void(TDateEdit*)> m_onRefused;
    // The short date format's order of day, month and year ("dmy") and its
    // separator, as the mask was last made.
    QString m_order;
    QChar m_separator;
    QDate m_lastDate;
    // True between a real entry and a real departure; a window deactivation
    // or the popup moves Qt's focus without the user leaving the control.
    bool m_inside = false;
    // The press that brought the focus still has to select all.
    veska::controls::SelectOnPress m_selectAllOnPress;
};
