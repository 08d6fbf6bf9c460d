/*
 * Keeps a date as fixed-width masked text, which is the only store of the value: reading cuts the
 * text by columns and writing rebuilds it. applyMask settles the section order and separator that
 * reading, writing and key handling rely on, so it runs at construction, before a write and on
 * entry. A text change passes through one connection, which emits dateChanged if the denoted date
 * differs. m_inside carries an entry across focus changes: it stays set through a refusal or the
 * popup and is cleared by a real departure or a hide. The calendar is a second source of dates for
 * setDate.
 */
#include "controls/dateedit.h"

#include "controls/paintedicon.h"
#include "platform/data/field.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QChar kBlank = u'_';

// One hook serves every date edit. As a local static it is made at first use, whatever order other
// static objects are initialised in.
veska::controls::BeepHook& beepHook() {
    static veska::controls::BeepHook hook;
    return hook;
}

// The width of a section of the mask: the year has four digits.
int widthOf(QChar section) {
    return section == u'y' ? 4 : 2;
}

// Where each section of the mask starts, in the order of `order`.
int startOf(const QString& order, int index) {
    // Each earlier section takes its width plus one column for the separator: in "dmy" the year
    // (index 2) starts at 2 + 1 + 2 + 1 = 6.
    int start = 0;
    for (int i = 0; i < index; ++i)
        start += widthOf(order[i]) + 1;
    return start;
}

// The order of day, month and year in a short date format of the library's
// notation ("dd/mm/yyyy" gives "dmy", "m/d/yy" gives "mdy") and the first
// character between them.
void readFormat(const QString& format, QString* order, QChar* separator) {
    order->clear();
    *separator = QChar();
    for (QChar c : format.toLower()) {
        if (c == u'd' || c == u'm' || c == u'y') {
            if (!order->contains(c))
                *order += c;
        } else if (separator->isNull() && !c.isSpace() && !c.isLetterOrNumber()) {
            *separator = c;
        }
    }
    // A format that lacks a section, such as "mm/yyyy", could not denote a whole date, so the
    // default order replaces it. The separator needs a fallback as well, because startOf counts
    // one column between sections.
    if (order->size() != 3)
        *order = QStringLiteral("dmy");
    if (separator->isNull())
        *separator = u'/';
}

QString sectionText(QChar section, const QDate& date) {
    const int value = section == u'd' ? date.day() : section == u'm' ? date.month() : date.year();
    return QStringLiteral("%1").arg(value, widthOf(section), 10, QChar(u'0'));
}

bool isSeparatorKey(QChar c, QChar separator) {
    return c == separator || c == u'/' || c == u'.' || c == u'-';
}

} // namespace

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMethodHints(Qt::ImhDate | Qt::ImhPreferNumbers);
    // A dropped text would land wherever the mouse is; the control takes
    // text from the keyboard, the clipboard and the calendar.
    setAcceptDrops(false);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("calendarButton"));
    // A click on the button must not move the focus by itself; showPopup asks for it and can see
    // whether another control refused to give it up.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setAutoRaise(true);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setIcon(veska::controls::glyphIcon(veska::controls::Glyph::Calendar));
    m_button->setToolTip(QStringLiteral("Calendário (F4)"));
    connect(m_button, &QToolButton::clicked, this, [this] { showPopup(); });
    // The text changes with every digit, the date far less often. Blanking one digit of a full
    // date emits a null date once; blanking further digits emits nothing, since the date stays
    // null.
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QDate now = date();
        if (now != m_lastDate) {
            m_lastDate = now;
            emit dateChanged(now);
        }
    });
    applyMask();
    placeButton();
}

TDateEdit::~TDateEdit() = default;

void TDateEdit::setBeepHandler(std::function<void()> handler) {
    beepHook().set(std::move(handler));
}

void TDateEdit::beep() {
    beepHook().beep();
}

void TDateEdit::setOnRefused(std::function<void(TDateEdit*)> handler) {
    m_onRefused = std::move(handler);
}

// Calls itself through setDate, which starts with applyMask. The nested call returns at the
// comparison because m_order and m_separator are already the new ones, so they must be assigned
// before setDate runs.
void TDateEdit::applyMask() {
    QString order;
    QChar separator;
    readFormat(veska::data::shortDateFormat(), &order, &separator);
    if (order == m_order && separator == m_separator)
        return;
    // Read before m_order changes: date() cuts the old text by the old order, and under the new
    // one 04/03 could come back as 3 April.
    const QDate kept = date();
    m_order = order;
    m_separator = separator;
    QString mask;
    for (QChar section : m_order) {
        // The backslash makes the separator a literal, whatever meaning the character has in a
        // mask. With "dmy" and "/" the finished mask is 99\/99\/9999;_ where the part after the
        // semicolon is the blank that date() and padSection look for.
        if (!mask.isEmpty())
            mask += u'\\' + QString(m_separator);
        mask += QString(widthOf(section), u'9');
    }
    setInputMask(mask + u';' + kBlank);
    setDate(kept);
}

// Works on displayText(), which keeps the blanks; text() drops them, and the columns computed by
// startOf would no longer fit a half-typed date.
QDate TDateEdit::date() const {
    const QString shown = displayText();
    if (m_order.size() != 3)
        return {};
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const QChar section = m_order[i];
        bool ok = false;
        const QString digits = shown.mid(startOf(m_order, i), widthOf(section));
        if (digits.size() != widthOf(section) || digits.contains(kBlank))
            return {};
        const int value = digits.toInt(&ok);
        if (!ok)
            return {};
        (section == u'd' ? day : section == u'm' ? month : year) = value;
    }
    // QDate does not roll an impossible day over into the next month: 31/02/2024 is simply invalid
    // and gives a null date.
    const QDate d(year, month, day);
    if (!d.isValid() || d < minimumDate() || d > maximumDate())
        return {};
    return d;
}

void TDateEdit::setDate(const QDate& date) {
    applyMask();
    QString text;
    // A date out of range is not moved to the nearest limit: 31/12/1899 leaves the text empty,
    // which the mask shows as blanks.
    if (date.isValid() && date >= minimumDate() && date <= maximumDate()) {
        for (QChar section : m_order) {
            if (!text.isEmpty())
                text += m_separator;
            text += sectionText(section, date);
        }
    }
    setText(text);
    if (hasFocus())
        selectAll();
}

// Returns true when it has used up the separator key; on false the text is untouched and
// keyPressEvent goes on with the key. With "1_/__/____" and the caret at 1, the typed part is "1"
// and the rest "_", so the section becomes "01" and the caret goes to 3, past the separator.
bool TDateEdit::padSection() {
    if (hasSelectedText())
        return false;
    const QString shown = displayText();
    const int caret = cursorPosition();
    for (int i = 0; i < 2; ++i) { // the last section has no separator after it
        const QChar section = m_order[i];
        const int start = startOf(m_order, i);
        const int end = start + widthOf(section);
        // At the start of a section nothing has been typed to pad, and at its end the section is
        // already passed.
        if (caret <= start || caret >= end)
            continue;
        const QString typed = shown.mid(start, caret - start);
        const QString rest = shown.mid(caret, end - caret);
        // A digit after the caret would be overwritten by the padding, and a blank before it would
        // end up inside the number.
        if (typed.contains(kBlank) || rest != QString(rest.size(), kBlank))
            return false;
        QString text = shown;
        text.replace(start, end - start, typed.rightJustified(end - start, u'0'));
        setText(text);
        setCursorPosition(end + 1);
        return true;
    }
    return false;
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    // Alt+F4 is left to the window, which it customarily closes.
    if ((event->key() == Qt::Key_F4 && !(event->modifiers() & Qt::AltModifier)) || altDown) {
        showPopup();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier &&
        !hasSelectedText() && !isReadOnly()) {
        // The digit is blanked and the caret steps past it, so that Delete
        // held down clears forward as Backspace clears backward.
        const int caret = cursorPosition();
        QLineEdit::keyPressEvent(event);
        if (caret < displayText().size())
            setCursorPosition(caret + 1);
        return;
    }
    const QString typed = event->text();
    // Shift is allowed, since some keyboard layouts need it to type a separator; the other
    // modifiers mean a shortcut.
    if (!isReadOnly() && typed.size() == 1 && isSeparatorKey(typed.front(), m_separator) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (padSection()) {
            event->accept();
            return;
        }
        if (typed.front() != m_separator) {
            // The mask steps over its own separator only: any separator key
            // types that one.
            QKeyEvent same(event->type(), event->key(), event->modifiers(), QString(m_separator));
            QLineEdit::keyPressEvent(&same);
            // The base class judged the copy, so its verdict is carried over to the event that Qt
            // will look at.
            event->setAccepted(same.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (m_inside)
        return; // the window came back, the popup closed, or a refusal took the focus back
    m_inside = true;
    applyMask();
    emit entered();
    // Comes after entered(), so that a text written by one of its handlers ends up selected too.
    selectAll();
    m_selectAllOnPress.entered(event);
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!veska::controls::leavesEntry(m_inside, event))
        return;
    const bool possible = hasPossibleDate();
    // An edit being hidden or disabled is let go even with an impossible date, but without
    // exited(), whose receivers may count on a possible one.
    if (possible || !veska::controls::canTakeFocusBack(*this)) {
        m_inside = false;
        if (possible)
            emit exited();
        return;
    }
    // m_inside stays true here, so the focus coming back is not announced as a new entry.
    veska::controls::refuseLeaving(*this, m_onRefused, &TDateEdit::beep);
}

void TDateEdit::hideEvent(QHideEvent* event) {
    // A closed window's control has been left, whatever focus events came;
    // a minimised one (a spontaneous hide) has not.
    if (!event->spontaneous()) {
        m_inside = false;
        hidePopup();
    }
    QLineEdit::hideEvent(event);
}

void TDateEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    m_selectAllOnPress.pressed(*this, event);
}

void TDateEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    placeButton();
}

void TDateEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        placeButton();
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange)
        m_button->setEnabled(isEnabled() && !isReadOnly());
}

void TDateEdit::placeButton() {
    // Inside the frame, square, at the right; the text stops before it.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // With a height of 24 and a frame of 2 the button is 20 wide and its icon 14. The lower limit
    // of 12 keeps the icon size positive in a very flat control.
    const int side = std::max(height() - 2 * frame, 12);
    m_button->setGeometry(width() - frame - side, frame, side, height() - 2 * frame);
    m_button->setIconSize(QSize(side - 6, side - 6));
    setTextMargins(0, 0, side, 0);
}

void TDateEdit::showPopup() {
    if (!isEnabled() || isReadOnly())
        return;
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        // Another control refused to be left.
        if (!hasFocus())
            return;
    }
    // The setFocus above may have armed the select-all for a press that never reaches the edit;
    // left armed, the user's next click would select everything instead of placing the caret.
    m_selectAllOnPress.cancel();
    if (!m_calendar) {
        // The calendar in a framed popup, so that it stands out of the window.
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("calendarPopup"));
        m_popup->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_popup->setLineWidth(1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setDateRange(minimumDate(), maximumDate());
        m_calendar->setGridVisible(true);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_calendar);
        m_popup->installEventFilter(this);
        m_calendar->installEventFilter(this);
        connect(m_calendar, &QCalendarWidget::clicked, this,
                [this](QDate d) { takeCalendarDate(d); });
        connect(m_calendar, &QCalendarWidget::activated, this,
                [this](QDate d) { takeCalendarDate(d); });
    }
    // An impossible text opens the calendar at today; the text itself stays until a day is picked.
    const QDate shown = hasPossibleDate() ? date() : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->setLocale(QLocale());
    m_popup->setFont(font());
    m_popup->adjustSize();
    // Below the control, or above it where the screen ends.
    QPoint at = mapToGlobal(QPoint(0, height()));
    const QSize size = m_popup->size();
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // If the control spans 976 to 1000 and the room ends at 1079, a popup 200 high would reach
        // 1200, so it moves up to 976 - 200 = 776.
        if (at.y() + size.height() > room.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        // The inner maximum keeps the upper bound from falling below the lower one when the popup
        // is wider than the screen, a case std::clamp does not allow.
        at.setX(
            std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
    }
    m_popup->move(at);
    m_popup->show();
    // The popup reason matters: leavesEntry takes it as no departure, so a half-typed date is not
    // refused while the calendar is open.
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::hidePopup() {
    if (m_popup && m_popup->isVisible())
        m_popup->hide();
}

bool TDateEdit::isPopupVisible() const {
    return m_popup && m_popup->isVisible();
}

void TDateEdit::takeCalendarDate(const QDate& date) {
    hidePopup();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
    // setDate selects only if the edit already has the focus, which is not certain just after the
    // popup closes.
    selectAll();
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_calendar || watched == m_popup) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true keeps the key from the calendar and from the window behind, where Esc
        // might close a dialog.
        if (key->key() == Qt::Key_Escape || (key->key() == Qt::Key_F4 && !key->modifiers()) ||
            (key->key() == Qt::Key_Up && (key->modifiers() & Qt::AltModifier))) {
            hidePopup();
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}
