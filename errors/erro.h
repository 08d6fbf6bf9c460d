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
// Failures of the database and the system (a lost connection, a damaged
// file, a full disk; platform/i18n/systemerrors.h) are worded by the table of
// such failures, in the session's language, when the database has no wording
// of its own for them or cannot be asked: a connection that is gone is not
// asked at all.
//
// Errors inside Translate. When the message lookup fails (the database
// connection was lost, say), the dialog still shows: the table's words for
// the error, or for the lookup's failure, or a message saying that the
// database could not be asked; the technical text then holds both errors.
// When the accounting path fails, its failure is shown the same way, after
// the error it was about in the technical text. In the accounting path the
// inconsistency list is released and the reset statement still runs when the
// list fails; when the reset fails as well, the error carries both texts.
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
    // Shows the database's wording of `E` (or the table's, for a failure of
    // the database or the system), keeping `technical` for the copy.
    void showTranslation(const std::exception& E, const QString& technical);
    void showModal();
};

extern TF_Erro* F_Erro;
