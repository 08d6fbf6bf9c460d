#pragma once
// TF_Erro: the application-wide error dialog. Translate() is the
// application's exception event once the host has synchronised: it asks the
// ERP's database for the user's wording of the error and shows it, keeping the
// technical text for "Copiar informações técnicas".
#include <QDialog>
#include <exception>

class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(QObject* sender, const std::exception& e);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QPlainTextEdit* Memo1;
    QPushButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;
    QString sMensagemTecnica;
};

extern TF_Erro* F_Erro;
