#pragma once
// TF_Global_Form5: the root of the simple and consultation windows, only a
// look: a white strip at the top holding a toolbar of flat buttons with the
// glyph above the caption, with a rule under it; the rest of the window is the
// client area where a descendant puts its controls.
//
//   class TF_MinhaJanela : public TF_Single_Form5 {       // usually via a descendant
//       ...
//       setWindowTitle("Minha Janela");                  // replaces the placeholder
//       setClientSize(489, 168);
//       auto* content = new QWidget;
//       ui.setupUi(content);                            // the descendant's own .ui
//       setClientWidget(content);
//       appendToToolBar(ToolBar1, {B_Grava});           // extra toolbar buttons
//
// Components (by their names in the form description): Panel_ToolBar,
// Panel_TopToolBar, ToolBar1, Panel_Separator_1, Bevel_Panel; ClientArea holds
// the descendant's controls.
#include "forms/formstyle.h"
#include "ui_global_form5.h"

#include <QDialog>

class TF_Global_Form5 : public QDialog, public Ui::TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);
    ~TF_Global_Form5() override;

    // Puts `content` into the client area, filling it (one per window).
    void setClientWidget(QWidget* content);

    // The window's inner size, the toolbar strip included.
    void setClientSize(int width, int height);
    veska::forms::BorderStyle borderStyle() const { return border_; }

protected:
    void setBorder(veska::forms::BorderStyle style, veska::forms::BorderIcons icons);
    void showEvent(QShowEvent* event) override;

private:
    veska::forms::BorderStyle border_ = veska::forms::BorderStyle::Single;
    bool placed_ = false;
};

extern TF_Global_Form5* F_Global_Form5;
