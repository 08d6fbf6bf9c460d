#include "forms/formstyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace veska::forms {

QFont formFont() {
    QFont font;
    // Liberation Sans has Arial's metrics; DejaVu Sans is the last resort of
    // a machine without either.
    // Not literals: Qt's font cache outlives a library that is unloaded.
    font.setFamilies({QString::fromLatin1("MS Sans Serif"), QString::fromLatin1("Liberation Sans"),
                      QString::fromLatin1("Arial"), QString::fromLatin1("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

QFont formFontBold() {
    QFont font = formFont();
    font.setBold(true);
    return font;
}

void applyBorder(QWidget* window, BorderStyle style, BorderIcons icons) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.minimise)
        flags |= Qt::WindowMinimizeButtonHint;
    if (icons.maximise && style == BorderStyle::Sizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    window->setWindowFlags(flags);
    if (style == BorderStyle::Sizeable) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        window->setFixedSize(window->size());
    }
}

void setClientSize(QWidget* window, QSize size, BorderStyle style) {
    if (style == BorderStyle::Single) {
        window->setFixedSize(size);
    } else {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(size);
    }
}

void stackEdgeToEdge(QWidget* clientArea) {
    auto* layout = new QVBoxLayout(clientArea);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void setFontColour(QWidget* window, const QColor& colour) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::WindowText, colour);
    window->setPalette(palette);
}

namespace {

// The available area of the window's screen, or of the primary screen while
// the window has none; nothing without a screen at all.
std::optional<QRect> availableArea(const QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

// Where a window of this frame size stands centred in the area.
QPoint centredIn(const QRect& area, QSize size) {
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

} // namespace

void centreOnScreen(QWidget* window) {
    const std::optional<QRect> available = availableArea(window);
    if (!available)
        return;
    window->move(centredIn(*available, window->frameGeometry().size()));
}

namespace {

// Where cascadeOnScreen put a window; the window may have been maximised
// since, which moves it but leaves its place in the cascade taken.
const char* const kCascadePlace = "veskaCascadePlace";

} // namespace

int cascadeStep(const QWidget* window) {
    return std::max(24,
                    window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 6);
}

void cascadeOnScreen(QWidget* window) {
    const std::optional<QRect> area = availableArea(window);
    if (!area)
        return;
    const QRect available = *area;
    const QSize size = window->frameGeometry().size();
    const int step = cascadeStep(window);
    QList<QPoint> taken;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible() || other->metaObject() != window->metaObject())
            continue;
        const QVariant place = other->property(kCascadePlace);
        taken << (place.isValid() ? place.toPoint() : other->frameGeometry().topLeft());
    }
    const auto isTaken = [&](const QPoint& at) {
        for (const QPoint& p : taken)
            if (std::abs(p.x() - at.x()) < step / 2 && std::abs(p.y() - at.y()) < step / 2)
                return true;
        return false;
    };
    // A side larger than the screen's area leaves it anyway; only the sides
    // that fit are kept inside.
    const auto leavesRight = [&](const QPoint& at) {
        return size.width() <= available.width() && at.x() + size.width() > available.right() + 1;
    };
    const auto leavesBottom = [&](const QPoint& at) {
        return size.height() <= available.height() &&
               at.y() + size.height() > available.bottom() + 1;
    };
    QPoint at = centredIn(available, size);
    int restarts = 0;
    for (int tries = 0; isTaken(at) && tries < 256; ++tries) {
        at += QPoint(step, step);
        if (leavesRight(at) || leavesBottom(at)) {
            // Another diagonal from the top, a step further right each time.
            ++restarts;
            at = QPoint(available.left() + restarts * step, available.top());
            if (leavesRight(at)) {
                at = available.topLeft();
                restarts = 0;
            }
        }
    }
    window->move(at);
    window->setProperty(kCascadePlace, at);
}

} // namespace veska::forms
