#pragma once
// Acts on the next modal window as soon as it shows, for tests that open one
// and would otherwise wait for a person. A zero-delay single shot is not
// enough: a form that processes pending events while it is created would run
// it before the window is there.
//
//   QString title;
//   auto closer = veska::test::whenModalShows([&](QWidget* w) { title = w->windowTitle();
//   w->close(); }); form->exec();
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace veska::test {

inline std::unique_ptr<QTimer> whenModalShows(std::function<void(QWidget*)> action) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* t = timer.get();
    QObject::connect(t, &QTimer::timeout, [t, action] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            t->stop();
            action(modal);
        }
    });
    timer->start();
    return timer;
}

} // namespace veska::test
