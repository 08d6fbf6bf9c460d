#pragma once
// TF_Single_Form5: the simple window of the library. To the look of
// TF_Global_Form5 it adds the close button B_Sair, Esc as a shortcut for it
// (the popup menu PopupMenu3 with its item Sair1), the Enter rule (Enter moves
// to the next control, except in grids and memos), and the create, show and
// destroy steps a descendant extends.
//
//   class TF_Inconsistencias : public TF_Single_Form5 {
//   public:
//       TF_Inconsistencias() {
//           ...                               // components of its own
//           FormCreate(this);                 // its creation steps, last
//       }
//       void FormShow(QObject* Sender) override {
//           TF_Single_Form5::FormShow(Sender); // the base first
//           ...
//       }
//   };
//
// Creation: each class runs its own FormCreate at the end of its constructor,
// so the base's steps have run before a descendant's begin. FormShow runs
// every time the window is shown; FormDestroy from each class's destructor.
// B_SairClick is virtual and Esc performs a click on B_Sair, so a descendant
// that overrides it (or connects B_Sair elsewhere) changes Esc as well.
#include "forms/global_form5.h"
#include "ui_single_form5.h"

class QMenu;

class TF_Single_Form5 : public TF_Global_Form5, public Ui::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QMenu* PopupMenu3;

    // Lets the application process its pending messages, so the window that
    // opened this one repaints before the new window is built.
    void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    // The Enter rule; any other key passes unchanged. Set Key to 0 to
    // swallow a key.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    void FormDestroy(QObject* Sender);
    // Closes the window.
    virtual void B_SairClick(QObject* Sender);
    // Performs a click on B_Sair.
    virtual void Sair1Click(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TF_Single_Form5* F_Single_Form5;
