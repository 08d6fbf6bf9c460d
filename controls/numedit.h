#pragma once
// TNumEdit: a single-line edit for a decimal number.
//
// The number is always the edit text; value() reads it (group separators,
// blanks and letters ignored), setValue() writes it in fixed notation. Only the
// keys that can form a number get through; the others are swallowed with a
// beep. The minus key toggles the sign and keeps the caret beside the same
// digit, a comma or a full stop types the locale's decimal separator (or jumps
// past the one already there), and no more than decimals() digits can follow
// the separator. While it does not have the focus the control shows the number
// with group separators, aligned as alignment() says. When minValue() or
// maxValue() is not 0, leaving the control checks minValue <= value <= maxValue;
// a failure calls the out-of-range handler (or beeps) and keeps the focus.
// Separators come from QLocale() at the moment they are used.
//
//   auto* balance = new TNumEdit(form);          // 2 decimals, right-aligned
//   balance->setObjectName("NumEdit1");
//   balance->setValue(1234.5);                   // text "1234,50" in pt_BR
//   // unfocused it shows "1.234,50"; typing "-" makes it "-1234,50"
//   balance->setMinValue(0); balance->setMaxValue(1e9);
//   balance->setOnOutOfRange([](TNumEdit* e) { /* tell the user */ });
//
// Typed characters that would not fit the visible width are refused with a
// beep, as the edit never scrolls its text sideways while typing. Clipboard,
// undo and navigation keys work as in any line edit; an event filter sees
// every key before the number filter and may swallow it. The placement is
// QLineEdit's own alignment property (right-aligned at construction).
#include "controls/lineentry.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(double maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(bool showSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(int maxIntegerDigits READ maxIntegerDigits WRITE setMaxIntegerDigits)

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The number the text denotes. A text equal to the control's object name
    // reads as 0 (a form description may leave the name there as a placeholder).
    double value() const;
    // Writes the value in fixed notation with decimals() places and no group
    // separators, rounded half away from zero; selects all when focused.
    void setValue(double value);

    int decimals() const { return m_decimals; }
    // Clamped to 0..18; rewrites the text from the current value.
    void setDecimals(int decimals);

    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    // Both bounds 0 switch the range check off; otherwise both are inclusive,
    // so minValue 1 with maxValue 0 refuses every value.
    bool rangeCheckPasses() const;

    // The most digits typed before the decimal separator; 0 (at construction)
    // leaves it to the visible width. A digit beyond is refused with a beep.
    int maxIntegerDigits() const { return m_maxIntegerDigits; }
    void setMaxIntegerDigits(int digits) { m_maxIntegerDigits = std::max(digits, 0); }

    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    // Called with the control when the range check fails on leaving. Without a
    // handler the control beeps. Either way it then selects all and keeps the focus.
    void setOnOutOfRange(std::function<void(TNumEdit*)> handler);

    // The text painted while the control does not have the focus.
    QString formattedText() const;

    // Every refused key and unhandled range failure beeps through this hook;
    // an empty function restores the default, QApplication::beep().
    static void setBeepHandler(std::function<void()> handler);

signals:
    // Focus arrived (after the text was rewritten, before all is selected).
    void entered();
    // Focus left and the range check passed.
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QChar filterKey(QChar key);
    bool fitsWidth(const QString& candidate) const;
    void insertTyped(QChar key);
    void replaceRange(int from, int count, const QString& with);
    int selectionBegin() const;
    bool wholeTextSelected() const;
    static void beep();

    int m_decimals = 2;
    double m_minValue = 0;
    double m_maxValue = 0;
    bool m_showSeparator = true;
    int m_maxIntegerDigits = 0;
    std::function<void(TNumEdit*)> m_onOutOfRange;
    // True between a real entry and a real departure; a window deactivation or
    // a popup menu moves Qt's focus without the user leaving the control.
    bool m_inside = false;
    // The press that brought the focus still has to select all.
    veska::controls::SelectOnPress m_selectAllOnPress;
};
