/*
 * Paints the toolbar strip's buttons and rules and fills the strip with widgets. A speed button
 * places its caption from the bottom edge up and gives the glyph what is left above, and painting
 * uses those same two rectangles. A form's fragment is emptied into the window: its actions change
 * parent, then its widgets are sorted by x position and inserted into the toolbar's row.
 */
#include "forms/toolbar.h"

#include "forms/formstyle.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeySequence>
#include <QPainter>
#include <QPalette>
#include <QShortcutEvent>
#include <QStyle>

#include <algorithm>

namespace veska::forms {

namespace {

const QColor kHoverFill(0xe9, 0xf1, 0xfb);
const QColor kHoverEdge(0x9f, 0xbb, 0xe0);
const QColor kDownFill(0xd2, 0xe3, 0xf7);
const QColor kDownEdge(0x6f, 0x98, 0xcf);
const QColor kRuleShadow(0xa0, 0xa0, 0xa0);
const QColor kRuleLight(0xff, 0xff, 0xff);

// Space between the glyph, the caption and the button's edges.
constexpr int kTopMargin = 1;
constexpr int kBottomMargin = 1;
// The glyph is square, and its side stays between these two bounds whatever height the font
// leaves.
constexpr int kMaxGlyph = 16;
constexpr int kMinGlyph = 10;

// The first button of `window`, in tab order, that is visible, enabled and
// carries `key` as its Alt letter; null when none does.
QAbstractButton* firstButtonWithMnemonic(QWidget* window, const QKeySequence& key) {
    // The focus chain is a ring that also holds widgets with no focus policy, so speed buttons are
    // found; coming back to the window ends the search.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (button && button->window() == window && button->isVisible() && button->isEnabled() &&
            QKeySequence::mnemonic(button->text()) == key)
            return button;
    }
    return nullptr;
}

} // namespace

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Makes Qt repaint the button when the mouse enters or leaves, which the underMouse() test in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    setFont(formFontBold());
    QPalette pal = palette();
    // Only the active and inactive groups turn navy; the disabled group keeps its own colour, so a
    // disabled caption still looks different.
    pal.setColor(QPalette::Active, QPalette::ButtonText, kCaptionNavy);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, kCaptionNavy);
    setPalette(pal);
    setFixedSize(kSpeedButtonWidth, kSpeedButtonHeight);
}

// paintEvent draws from glyph_ and not from the icon, so the two must change together.
void SpeedButton::setGlyph(Glyph glyph) {
    glyph_ = glyph;
    setIcon(glyphIcon(glyph));
    update();
}

QSize SpeedButton::sizeHint() const {
    return {kSpeedButtonWidth, kSpeedButtonHeight};
}

// "&Gravar" gives "Gravar" and "A && B" gives "A & B"; a lone '&' at the very end is dropped.
QString SpeedButton::displayCaption() const {
    QString caption = text();
    // "&&" stands for a literal ampersand, a single '&' marks the mnemonic.
    QString shown;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            shown += caption[i];
        } else if (caption[i] != u'&') {
            shown += caption[i];
        }
    }
    return shown;
}

QRect SpeedButton::captionRect() const {
    const int textHeight = fontMetrics().height();
    return {0, height() - kBottomMargin - textHeight, width(), textHeight};
}

// With a height of 32 and a font height of 18, the caption starts at 13, which leaves 12 pixels of
// room and a glyph side of 12. If the room falls below kMinGlyph the side stays at 10, and max
// keeps the glyph from moving above the top margin.
QRect SpeedButton::glyphRect() const {
    const int room = captionRect().top() - kTopMargin;
    const int side = std::clamp(room, kMinGlyph, kMaxGlyph);
    return {(width() - side) / 2, kTopMargin + std::max(0, room - side) / 2, side, side};
}

bool SpeedButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        // Qt reports an ambiguous key to one of the buttons sharing the letter, not necessarily
        // the first, so the search starts from the window. The event counts as handled even when
        // no button qualifies; an unambiguous key takes the normal path below.
        if (shortcut->isAmbiguous()) {
            if (QAbstractButton* first = firstButtonWithMnemonic(window(), shortcut->key()))
                first->click();
            return true;
        }
    }
    return QToolButton::event(event);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool down = isDown() || isChecked();
    const bool hot = isEnabled() && underMouse();
    if (down || hot) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(down ? kDownEdge : kHoverEdge);
        painter.setBrush(down ? kDownFill : kHoverFill);
        // The half-pixel inset centres the one-pixel pen on the outer pixels, so the antialiased
        // frame is neither blurred nor cut off at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // A pressed button's contents move by one pixel, as a pressed key does.
    const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
    if (glyph_ != Glyph::None)
        paintGlyph(painter, QRectF(glyphRect().translated(shift)), glyph_, isEnabled());
    // Takes text() and not displayCaption(), because TextShowMnemonic needs the '&' to know which
    // letter to underline.
    style()->drawItemText(&painter, captionRect().translated(shift),
                          Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), text(), QPalette::ButtonText);
}

ToolBarDivider::ToolBarDivider(QWidget* parent) : QWidget(parent) {
    setFixedWidth(kDividerWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void ToolBarDivider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At a width of 8 the shadow is drawn at x = 3 and the light line beside it at 4. The bottom
    // is capped by the button height, so a taller divider still draws its line only down to y =
    // 29.
    const int x = width() / 2 - 1;
    const int top = 2;
    const int bottom = std::min(height(), kSpeedButtonHeight) - 3;
    painter.setPen(kRuleShadow);
    painter.drawLine(x, top, x, bottom);
    painter.setPen(kRuleLight);
    painter.drawLine(x + 1, top, x + 1, bottom);
}

BevelLine::BevelLine(QWidget* parent) : QWidget(parent) {
    setFixedHeight(3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BevelLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // With the fixed height of 3, the shadow takes row 1 and the light line row 2, the last one.
    const int y = height() - 2;
    painter.setPen(kRuleShadow);
    painter.drawLine(0, y, width() - 1, y);
    painter.setPen(kRuleLight);
    painter.drawLine(0, y + 1, width() - 1, y + 1);
}

void paintWhite(QWidget* panel) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    // Without this a plain child widget does not paint its Window colour, and the parent's
    // background would show.
    panel->setAutoFillBackground(true);
}

void paintWhite(std::initializer_list<QWidget*> panels) {
    for (QWidget* panel : panels)
        paintWhite(panel);
}

void appendToToolBar(QWidget* toolBar, const QList<QWidget*>& widgets) {
    auto* row = qobject_cast<QBoxLayout*>(toolBar->layout());
    if (!row) {
        row = new QHBoxLayout(toolBar);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addStretch();
    }
    for (QWidget* widget : widgets) {
        // The trailing stretch stays last, so the buttons stay packed to the left.
        int at = row->count();
        // The position is worked out anew for each widget because every insertion pushes the
        // stretch along: with one button and the stretch, count is 2 and the new widget goes in at
        // 1. Without a trailing stretch it goes at the end.
        if (at > 0 && row->itemAt(at - 1)->spacerItem())
            --at;
        // Insertion also makes the widget a child of toolBar, which is how a fragment's buttons
        // outlive the fragment.
        row->insertWidget(at, widget, 0, Qt::AlignTop);
    }
}

void appendToToolBar(QWidget* toolBar, std::initializer_list<QWidget*> widgets) {
    // The explicit QList selects the other overload; passing widgets unchanged would call this
    // function again without end.
    appendToToolBar(toolBar, QList<QWidget*>(widgets));
}

QList<QWidget*> fragmentWidgetsLeftToRight(QWidget* fragment) {
    // Only direct children are taken; anything nested moves along with its parent.
    QList<QWidget*> widgets = fragment->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // A stable sort keeps widgets with equal x in their child order.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](QWidget* a, QWidget* b) { return a->geometry().x() < b->geometry().x(); });
    return widgets;
}

void takeFragment(QWidget* fragment, QWidget* window, QWidget* toolBar) {
    // The fragment goes when the window's constructor has built it; its
    // actions live on with the window.
    for (QAction* action : fragment->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        action->setParent(window);
    appendToToolBar(toolBar, fragmentWidgetsLeftToRight(fragment));
}

} // namespace veska::forms
