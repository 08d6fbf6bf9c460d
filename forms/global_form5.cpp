#include "forms/global_form5.h"

#include "forms/toolbar.h"

#include <QShowEvent>

using namespace veska::forms;

TF_Global_Form5* F_Global_Form5 = nullptr;

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    Ui::TF_Global_Form5::setupUi(this);
    setObjectName(QStringLiteral("F_Global_Form5"));
    setFont(formFont());
    // The root's own texts are white; every descendant sets its colour.
    setFontColour(this, Qt::white);
    paintWhite({Panel_ToolBar, Panel_TopToolBar, ToolBar1, Panel_Separator_1});
    stackEdgeToEdge(ClientArea);
    setBorder(BorderStyle::Single, {.systemMenu = true, .minimise = true, .maximise = true});
    setClientSize(398, 210);
}

TF_Global_Form5::~TF_Global_Form5() {
    if (F_Global_Form5 == this)
        F_Global_Form5 = nullptr;
}

void TF_Global_Form5::setClientWidget(QWidget* content) {
    ClientArea->layout()->addWidget(content);
}

void TF_Global_Form5::setClientSize(int width, int height) {
    veska::forms::setClientSize(this, QSize(width, height), border_);
}

void TF_Global_Form5::setBorder(BorderStyle style, BorderIcons icons) {
    border_ = style;
    applyBorder(this, style, icons);
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    // Centred on the screen the first time it shows; where the user moves it
    // afterwards is where it stays.
    if (!placed_ && !event->spontaneous()) {
        placed_ = true;
        centreOnScreen(this);
    }
    QDialog::showEvent(event);
}
