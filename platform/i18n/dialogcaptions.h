#pragma once
// Captions of the standard message dialogs (titles and buttons) by language.
// Portuguese keeps the English wording the dialogs were designed with.
//
//   dialogCaption(DialogCaption::Cancel, Language::Spanish)  == "Cancelar"
//   dialogCaption(DialogCaption::Yes, Language::Portuguese)  == "&Yes"
//
//   QMessageBox box(QMessageBox::Question, {}, "Continuar?",
//                   QMessageBox::Yes | QMessageBox::No);
//   translateMessageBox(box, Language::Spanish);   // title "Confirmar", buttons "&Sí", "&No"
#include "platform/i18n/language.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QMessageBox;

namespace veska::i18n {

enum class DialogCaption {
    Warning,
    Error,
    Information,
    Confirm,
    Yes,
    No,
    OK,
    Cancel,
    Abort,
    Retry,
    Ignore,
    All,
    NoToAll,
    YesToAll,
    Help,
};

QString dialogCaption(DialogCaption key, Language language);

// The key's name as the translation tables write it ("No To All").
QString dialogCaptionName(DialogCaption key);

// Renames the box's standard buttons, and sets the title from the icon
// (Warning, Error, Information, Confirm) when the box has no title of its own.
void translateMessageBox(QMessageBox& box, Language language);

class LanguageDispatcher;

// Gives every message box the process shows, whoever builds it, the captions
// of the dispatcher's active language as it appears on the screen. One
// object per process is enough; it stops with its own destruction.
//
//   new MessageBoxCaptions(&dispatcher, dataModule);   // a Spanish user gets "&Sí"
class MessageBoxCaptions : public QObject {
    Q_OBJECT
public:
    explicit MessageBoxCaptions(LanguageDispatcher* dispatcher, QObject* parent = nullptr);
    ~MessageBoxCaptions() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<LanguageDispatcher> dispatcher_;
};

} // namespace veska::i18n
