#include "forms/formstyle.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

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

void setFontColour(QWidget* window, const QColor& colour) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::WindowText, colour);
    window->setPalette(palette);
}

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace veska::forms
