#pragma once
// What a finished window means to the tests that look at one: every control
// shows whole inside its area, no two controls of one panel lie over each
// other, and every caption fits its control. Problems come back one line
// each, naming the control, so that a failure reads as what a person sees.
//
//   EXPECT_EQ(unfinishedParts(&form), QStringList());
//   EXPECT_EQ(unfinishedParts(&form, form.ClientArea), QStringList());
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

namespace veska::test {

// A control a user reads or clicks, not a panel that lays others out.
inline bool isControl(QWidget* w) {
    return qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
           qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
           qobject_cast<QComboBox*>(w);
}

inline QString controlName(QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The visible widgets of `area` (the window when none is given) checked
// against the area's own rectangle.
inline QStringList unfinishedParts(QWidget* window, QWidget* area = nullptr) {
    if (!area)
        area = window;
    QStringList problems;
    const QRect inside = area->rect();
    const QList<QWidget*> widgets = area->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const QString name = controlName(w);
        const QRect where(w->mapTo(area, QPoint(0, 0)), w->size());
        if (!inside.contains(where))
            problems << name + " reaches outside " +
                            (area == window ? "the window" : controlName(area));
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap())
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            caption = button->text();
        caption.remove(u'&');
        if (!caption.isEmpty() && w->sizeHint().width() > w->width() + 1)
            problems << name + " cuts its caption \"" + caption + "\"";
        // Siblings: each pair once.
        if (!isControl(w))
            continue;
        const QList<QWidget*> siblings =
            w->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            QWidget* other = siblings[i];
            if (other->isVisibleTo(window) && isControl(other) &&
                w->geometry().intersects(other->geometry()))
                problems << name + " lies over " + other->objectName();
        }
    }
    return problems;
}

} // namespace veska::test
