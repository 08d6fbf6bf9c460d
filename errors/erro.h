#pragma once
// TF_Erro: the application-wide error dialog, a borderless 479 x 208 window
// with the product's artwork, the message and an OK button. The library holds
// one, F_Erro, created hidden at load and reused for every error.
//
// Translate() is the application's exception event once the host has
// synchronised. It does one of two things with the text of the error:
//
//   - a text containing "CTB_ONLINE" (exact case, anywhere) comes from the
//     ERP's online accounting: the database records the inconsistencies, the
//     inconsistency list is shown when there are any, and the database resets
//     them. No error dialog shows.
//   - any other text is handed to the database's veska.pkg_erro.mensagem_erro,
//     which owns the wording of every message; the answer shows in the
//     dialog, modally. The untouched text is kept in sMensagemTecnica, and the
//     message's popup menu copies both to the clipboard.
//
//   Application::instance().onException = [](QObject* sender, const std::exception& e) {
//       F_Erro->Translate(sender, e);
//   };
//
// Errors inside Translate. Translate catches nothing: when the message lookup
// fails (the database connection was lost, say) or an accounting statement
// fails, Translate ends with that error and its dialog does not show. The
// application object catches it (Application::handleException) and shows the
// platform's default error box with both texts, the original error's and then
// the one Translate ran into, and the host carries on. In the accounting
// path the inconsistency list is released and the reset statement still runs
// when the list fails; when the reset fails as well, the error carries both
// texts.
#include "ui_erro.h"

#include <QDialog>
#include <exception>

class QMenu;

class TF_Erro : public QDialog, public Ui::TF_Erro {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    QMenu* PopupMenu1;
    // The text of the last error shown, as it came.
    QString sMensagemTecnica;

    void Translate(QObject* Sender, const std::exception& E);
    // Closes the dialog with the modal result OK (1); the OK button and the
    // popup item "Fechar" (Enter) both do.
    void SpeedButton1Click(QObject* Sender);
    // Puts the message shown and the technical message on the clipboard.
    void Copiarinformaestcnicas1Click(QObject* Sender);

    // The message shown, its lines separated by CR LF.
    QString memoText() const;
    // What "Copiar informações técnicas" puts on the clipboard: five lines,
    // each ended by CR LF.
    QString technicalInformation() const;

private:
    void listAccountingInconsistencies();
    void showModal();
};

extern TF_Erro* F_Erro;
