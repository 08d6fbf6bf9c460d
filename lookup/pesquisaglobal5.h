#pragma once
// TF_PesquisaGlobal5: a lookup dialog over a caller's SELECT. The library creates one
// hidden instance at load (F_PesquisaGlobal5).
#include <QDialog>

class TF_PesquisaGlobal5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
