#pragma once
// TF_PesquisaGlobal: a lookup dialog over a caller's SELECT. The library creates one
// hidden instance at load (F_PesquisaGlobal).
#include <QDialog>

class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
