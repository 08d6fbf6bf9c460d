/*
 * Builds the simple window and leads its ways of leaving into one path: Esc and the popup item
 * trigger Sair1, which clicks B_Sair, whose handler closes the window. The constructor takes in
 * the toolbar fragment first, because that fills the members the later lines use, and runs its
 * creation step last. The button, menu and show handlers run through the application's guard.
 */
#include "forms/single_form5.h"

#include "forms/keyboard.h"
#include "forms/toolbar.h"
#include "platform/app/application.h"

#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>

using namespace veska::forms;
using veska::app::Application;

TF_Single_Form5* F_Single_Form5 = nullptr;

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    appendFragmentToToolBar<Ui::TF_Single_Form5>(this, ToolBar1);
    setObjectName(QStringLiteral("F_Single_Form5"));
    setFontColour(this, Qt::black);
    B_Sair->setGlyph(Glyph::Sair);

    // Esc works anywhere in the window through the popup menu's shortcut.
    Sair1->setShortcutContext(Qt::WindowShortcut);
    // The popup menu hangs in no menu bar, so it does not activate the shortcut; attaching the
    // action to the window does.
    addAction(Sair1);
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    PopupMenu3->addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position relative to this window, while popup expects screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    connect(B_Sair, &QAbstractButton::clicked, this,
            Application::guarded(this, &TF_Single_Form5::B_SairClick, B_Sair));
    connect(Sair1, &QAction::triggered, this,
            Application::guarded(this, &TF_Single_Form5::Sair1Click, Sair1));
    new KeyPreview(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });

    setBorder(BorderStyle::Sizeable, {.systemMenu = true, .minimise = true, .maximise = false});
    setClientSize(398, 210);
    FormCreate(this);
}

TF_Single_Form5::~TF_Single_Form5() {
    FormDestroy(this);
    // The global may point to another instance, which must stay reachable when this one goes.
    if (F_Single_Form5 == this)
        F_Single_Form5 = nullptr;
}

void TF_Single_Form5::FormCreate(QObject*) {
    Application::instance().processMessages();
}

void TF_Single_Form5::FormShow(QObject*) {}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    if (takeEnterToNextControl(this, Key))
        focusNextChild();
}

void TF_Single_Form5::FormDestroy(QObject*) {}

void TF_Single_Form5::B_SairClick(QObject*) {
    close();
}

// A disabled button ignores click(), so disabling B_Sair also disables Esc and the menu item.
void TF_Single_Form5::Sair1Click(QObject*) {
    B_Sair->click();
}

void TF_Single_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    // Restoring a minimised window is no new showing.
    if (!event->spontaneous())
        Application::guard(this, [&] { FormShow(this); });
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event) {
    // Esc belongs to Sair1 (and so to whatever B_Sair does); the dialog's own
    // Esc handling would close the window behind a descendant's back.
    if (!swallowPlainEscape(event))
        TF_Global_Form5::keyPressEvent(event);
}
