/*
 * Builds the strip of controls that asks for a search and shows its outcome, without searching
 * anything itself. Edits in the box, button clicks and Enter all leave as signals, and the owner
 * answers through setStatus with the text to show. The constructor makes the widgets before it
 * connects them, fills in their captions and leaves the bar hidden until open is called.
 */
#include "output/findbar.h"

#include "controls/paintedicon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace veska::output {

namespace {

// The button takes no focus, so a click on it leaves the cursor in the text box and typing or
// Enter goes on working.
QToolButton* glyphButton(QWidget* parent, const char* name, controls::Glyph glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(controls::glyphIcon(glyph));
    button->setIconSize(QSize(14, 14));
    button->setFixedSize(22, 22);
    return button;
}

} // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlLocalizar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(4);
    lblLocalizar = new QLabel(this);
    lblLocalizar->setObjectName(QStringLiteral("lblLocalizar"));
    edtLocalizar = new QLineEdit(this);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    edtLocalizar->setClearButtonEnabled(true);
    edtLocalizar->setMinimumWidth(220);
    edtLocalizar->setMaximumWidth(320);
    lblLocalizar->setBuddy(edtLocalizar);
    B_LocalizarAnterior = glyphButton(this, "B_LocalizarAnterior", controls::Glyph::FindPrevious);
    B_LocalizarProxima = glyphButton(this, "B_LocalizarProxima", controls::Glyph::FindNext);
    lblOcorrencias = new QLabel(this);
    lblOcorrencias->setObjectName(QStringLiteral("lblOcorrencias"));
    B_LocalizarFechar = glyphButton(this, "B_LocalizarFechar", controls::Glyph::FindClose);
    layout->addWidget(lblLocalizar);
    layout->addWidget(edtLocalizar);
    layout->addWidget(B_LocalizarAnterior);
    layout->addWidget(B_LocalizarProxima);
    layout->addSpacing(6);
    // The stretch of 1 gives the count the spare width, which keeps the close button at the right
    // end.
    layout->addWidget(lblOcorrencias, 1);
    layout->addWidget(B_LocalizarFechar);

    // Clearing the box emits too, so searched can carry an empty text.
    connect(edtLocalizar, &QLineEdit::textChanged, this, &FindBar::searched);
    connect(B_LocalizarProxima, &QToolButton::clicked, this, &FindBar::nextRequested);
    connect(B_LocalizarAnterior, &QToolButton::clicked, this, &FindBar::previousRequested);
    connect(B_LocalizarFechar, &QToolButton::clicked, this, &FindBar::closeRequested);
    edtLocalizar->installEventFilter(this);
    setLanguage(report::activeLanguage());
    // An explicit hide keeps the bar from appearing along with its parent when that is shown.
    hide();
}

void FindBar::setLanguage(report::Language language) {
    lblLocalizar->setText(report::text(language, report::Text::FindCaption));
    B_LocalizarProxima->setToolTip(report::text(language, report::Text::FindNext));
    B_LocalizarAnterior->setToolTip(report::text(language, report::Text::FindPrevious));
    B_LocalizarFechar->setToolTip(report::text(language, report::Text::FindClose));
}

// Selecting the old text lets typing replace it. No textChanged comes from this, so searched is
// not emitted and a caller that wants the old text searched again must start that itself.
void FindBar::open() {
    show();
    edtLocalizar->setFocus(Qt::ShortcutFocusReason);
    edtLocalizar->selectAll();
}

QString FindBar::text() const {
    return edtLocalizar->text();
}

void FindBar::setStatus(const QString& status) {
    lblOcorrencias->setText(status);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtLocalizar && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Tested as a bit, so Shift counts even when other modifiers are held, such as
            // Ctrl+Shift+Enter.
            if (key->modifiers() & Qt::ShiftModifier)
                emit previousRequested();
            else
                emit nextRequested();
            return true; // never the dialog's default button
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace veska::output
