#pragma once
// TF_PesquisaGlobal5Report: a lookup dialog over a caller's SELECT. The library creates one
// hidden instance at load (F_PesquisaGlobal5Report).
#include <QDialog>

class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
