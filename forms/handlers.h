#pragma once
// Binding a window's handlers to its components. Every handler runs through
// the application's guard, so an error it raises goes to the application's
// error handling and never crosses the event loop.
//
//   veska::forms::bindClick(B_Grava, this, &TF_MinhaJanela::B_GravaClick);
//   // B_GravaClick(QObject* Sender) gets the button as its sender; a virtual
//   // handler dispatches to the descendant's override.
#include "platform/app/application.h"

#include <QAbstractButton>
#include <QAction>

namespace veska::forms {

template <class Form, class Base>
void bindClick(QAbstractButton* button, Form* form, void (Base::*handler)(QObject*)) {
    QObject::connect(button, &QAbstractButton::clicked, form, [form, button, handler] {
        app::Application::guard(form, [&] { (form->*handler)(button); });
    });
}

template <class Form, class Base>
void bindTriggered(QAction* action, Form* form, void (Base::*handler)(QObject*)) {
    QObject::connect(action, &QAction::triggered, form, [form, action, handler] {
        app::Application::guard(form, [&] { (form->*handler)(action); });
    });
}

} // namespace veska::forms
