#pragma once
// TF_RFluxoCaixaDorvel: the window in which a finance user asks for the
// cash-flow report.
#include <QDialog>

class TF_RFluxoCaixaDorvel : public QDialog {
    Q_OBJECT
public:
    explicit TF_RFluxoCaixaDorvel(QWidget* parent = nullptr);
};

extern TF_RFluxoCaixaDorvel* F_RFluxoCaixaDorvel;
