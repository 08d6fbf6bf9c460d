#pragma once
// TF_PesquisaGlobal2: a lookup dialog over a caller's SELECT. The library creates one
// hidden instance at load (F_PesquisaGlobal2).
#include <QDialog>

class TF_PesquisaGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
