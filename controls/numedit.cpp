#include "controls/numedit.h"

#include "controls/numbertext.h"

#include <QFocusEvent>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

using veska::controls::formatFixed;
using veska::controls::formatNumber;
using veska::controls::kMaxDecimals;
using veska::controls::valueFromText;

namespace {

// QLineEdit keeps this much room between its contents rectangle and the text;
// the unfocused painting uses the same so the number does not jump on entry.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

veska::controls::BeepHook& beepHook() {
    static veska::controls::BeepHook hook;
    return hook;
}

// Read at every use: the workstation's settings may change while a form is open.
QChar decimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

QString groupSeparator() {
    return QLocale().groupSeparator();
}

// The character a key press types, backspace as '\b', or a null QChar for
// presses that type nothing (navigation, Delete, Enter, Tab, Esc, shortcuts
// such as Ctrl+C and Ctrl+V). Only typed characters pass the number filter.
QChar typedCharacter(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace)
        return u'\b';
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7f)
        return {};
    return text.front();
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The digits of a text before its decimal separator.
int integerDigits(const QString& text, QChar point) {
    int digits = 0;
    for (QChar c : text) {
        if (c == point)
            break;
        digits += isDigit(c) ? 1 : 0;
    }
    return digits;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A dropped text would bypass the key filter; the edit takes text only
    // from the keyboard and the clipboard.
    setAcceptDrops(false);
}

void TNumEdit::setBeepHandler(std::function<void()> handler) {
    beepHook().set(std::move(handler));
}

void TNumEdit::beep() {
    beepHook().beep();
}

double TNumEdit::value() const {
    const QString current = text();
    if (!objectName().isEmpty() && current == objectName())
        return 0.0;
    return valueFromText(current, decimalSeparator());
}

void TNumEdit::setValue(double value) {
    setText(formatFixed(value, m_decimals, QString(decimalSeparator())));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals) {
    m_decimals = std::clamp(decimals, 0, kMaxDecimals);
    setValue(value());
}

void TNumEdit::setShowSeparator(bool show) {
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

void TNumEdit::setOnOutOfRange(std::function<void(TNumEdit*)> handler) {
    m_onOutOfRange = std::move(handler);
}

bool TNumEdit::rangeCheckPasses() const {
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double v = value();
    return m_minValue <= v && v <= m_maxValue;
}

QString TNumEdit::formattedText() const {
    const QString point(decimalSeparator());
    return m_showSeparator ? formatNumber(value(), m_decimals, point, groupSeparator())
                           : formatFixed(value(), m_decimals, point);
}

int TNumEdit::selectionBegin() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// An empty text counts as wholly selected: its selection and its text both
// have length 0, so a minus typed into it is simply inserted.
bool TNumEdit::wholeTextSelected() const {
    return selectionLength() == text().size();
}

void TNumEdit::replaceRange(int from, int count, const QString& with) {
    // Edits go through the line edit's own operations so that undo and the
    // modified flag see them as typing.
    setSelection(from, count);
    if (!with.isEmpty())
        insert(with);
    else if (count > 0)
        del();
}

// Runs the number filter on one typed character. Returns the character to
// insert (possibly changed), '\b' for a backspace to perform, or a null QChar
// when the key is swallowed; the text may already have been changed.
QChar TNumEdit::filterKey(QChar key) {
    const QChar point = decimalSeparator();
    if (key == u',' || key == u'.')
        key = point;

    bool accepted = isDigit(key) || key == u'\b' || key == u'-' || key == point;
    if (accepted && value() < 0 && selectionBegin() == 0 && !hasSelectedText() && key != u'-')
        accepted = false; // nothing may be typed in front of the minus sign
    if (accepted && key == point && m_decimals == 0)
        accepted = false;
    if (!accepted) {
        beep();
        return {};
    }

    if (key == u'-') {
        if (wholeTextSelected())
            return key; // the minus replaces the text
        const int start = selectionBegin();
        const int length = int(text().size());
        const double v = value();
        if (v > 0)
            replaceRange(0, 0, QStringLiteral("-"));
        else if (v < 0)
            replaceRange(0, 1, {});
        setCursorPosition(start + int(text().size()) - length);
        return {};
    }

    if (key == point) {
        const int separatorEnd = int(text().indexOf(point)) + 1; // 0 when absent
        if (separatorEnd > 0 && !wholeTextSelected()) {
            setCursorPosition(separatorEnd);
            return {};
        }
        const int start = selectionBegin();
        const int keep = start + m_decimals;
        if (!wholeTextSelected() && keep < text().size()) {
            // Typing the separator inside a number: what lies beyond the
            // decimals that fit after it is cut away.
            replaceRange(keep, int(text().size()) - keep, {});
            setCursorPosition(start);
        }
    }

    if (key != u'\b') {
        const int separatorEnd = int(text().indexOf(point)) + 1;
        const int start = selectionBegin();
        const int length = int(text().size());
        if (separatorEnd > 0 && start >= separatorEnd && length - separatorEnd >= m_decimals &&
            !hasSelectedText()) {
            if (start < length) {
                // The decimal part is full: the typed digit pushes the last one out.
                replaceRange(length - 1, 1, {});
                setCursorPosition(start);
            } else {
                beep();
                return {};
            }
        }
    }
    return key;
}

bool TNumEdit::fitsWidth(const QString& candidate) const {
    if (!isVisible())
        return true;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    const int cursorWidth = style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this);
    const int available = contents.width() - 2 * kHorizontalMargin - cursorWidth;
    return fontMetrics().horizontalAdvance(candidate) <= available;
}

void TNumEdit::insertTyped(QChar key) {
    QString candidate = text();
    candidate.replace(selectionBegin(), selectionLength(), key);
    if (candidate.size() > text().size() &&
        (candidate.size() > maxLength() || !fitsWidth(candidate))) {
        beep();
        return;
    }
    const QChar point = decimalSeparator();
    if (m_maxIntegerDigits > 0 && integerDigits(candidate, point) > m_maxIntegerDigits &&
        integerDigits(candidate, point) > integerDigits(text(), point)) {
        beep();
        return;
    }
    insert(QString(key));
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    const QChar typed = isReadOnly() ? QChar() : typedCharacter(event);
    if (typed.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar key = filterKey(typed);
    if (key == u'\b') {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!key.isNull())
        insertTyped(key);
    event->accept();
}

void TNumEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text from an input method takes the same road as typed keys;
    // a number has nothing to compose, so pre-edit text is not shown.
    if (!isReadOnly()) {
        for (QChar c : event->commitString()) {
            const QChar key = filterKey(c);
            if (!key.isNull() && key != u'\b')
                insertTyped(key);
        }
    }
    event->accept();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_inside)
        return; // the window came back, or the range check took the focus back
    m_inside = true;
    setText(formatFixed(value(), m_decimals, QString(decimalSeparator())));
    emit entered();
    selectAll();
    m_selectAllOnPress.entered(event);
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!veska::controls::leavesEntry(m_inside, event)) {
        update();
        return;
    }
    if (rangeCheckPasses() || !veska::controls::canTakeFocusBack(*this)) {
        m_inside = false;
        update();
        emit exited();
        return;
    }
    veska::controls::refuseLeaving(*this, m_onOutOfRange, &TNumEdit::beep);
}

void TNumEdit::hideEvent(QHideEvent* event) {
    // A closed window's control has been left, whatever focus events came;
    // a minimised one (a spontaneous hide) has not.
    if (!event->spontaneous())
        m_inside = false;
    QLineEdit::hideEvent(event);
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    m_selectAllOnPress.pressed(*this, event);
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    QRect area =
        style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, this)
            .marginsRemoved(textMargins())
            .adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignRight)
        area.adjust(0, 0, -2, 0); // where QLineEdit ends the text: room for the caret
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, int(horizontal | Qt::AlignVCenter), formattedText());
}
