#pragma once
// Shorthands for the commonest binding, a component's click to a handler
// that takes the component as its sender, through Application::guarded (the
// one way a handler runs under the application's guard).
//
//   veska::forms::bindClick(B_Grava, this, &TF_MinhaJanela::B_GravaClick);
//   // is connect(B_Grava, &QAbstractButton::clicked, this,
//   //            Application::guarded(this, &TF_MinhaJanela::B_GravaClick, B_Grava));
#include "platform/app/application.h"

#include <QAbstractButton>
#include <QAction>

namespace veska::forms {

template <class Form, class Base>
void bindClick(QAbstractButton* button, Form* form, void (Base::*handler)(QObject*)) {
    QObject::connect(button, &QAbstractButton::clicked, form,
                     app::Application::guarded(form, handler, static_cast<QObject*>(button)));
}

template <class Form, class Base>
void bindTriggered(QAction* action, Form* form, void (Base::*handler)(QObject*)) {
    QObject::connect(action, &QAction::triggered, form,
                     app::Application::guarded(form, handler, static_cast<QObject*>(action)));
}

} // namespace veska::forms
