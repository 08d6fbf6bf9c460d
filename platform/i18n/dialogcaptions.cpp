/*
 * Supplies the texts of the standard message dialogs by language and puts them on message boxes as
 * they are shown. Captions come from a constant table, indexed by the caption key and the language
 * number. An event filter on the application catches a message box's show event, asks the
 * dispatcher for the active language and has the buttons, and a title left empty, set from that
 * table. The application object must exist before the filter is constructed, or nothing is
 * installed.
 */
#include "platform/i18n/dialogcaptions.h"

#include "platform/i18n/languagedispatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include <array>

namespace veska::i18n {

namespace {

struct Row {
    DialogCaption key;
    const char* name;
    // Indexed by language number less one: 0 Portuguese, 1 Spanish, 2 English.
    std::array<const char*, 3> texts;
};

// Column 1 holds English texts although language 1 is Portuguese: the dialogs
// were designed in English and the Portuguese column was never translated.
// Windows in language 1 have always shown these captions, so they stay.
constexpr Row kRows[] = {
    {DialogCaption::Warning, "Warning", {"Warning", "Advertencia", "Warning"}},
    {DialogCaption::Error, "Error", {"Error", "Error", "Error"}},
    {DialogCaption::Information, "Information", {"Information", "Información", "Information"}},
    {DialogCaption::Confirm, "Confirm", {"Confirm", "Confirmar", "Confirm"}},
    {DialogCaption::Yes, "Yes", {"&Yes", "&Sí", "&Yes"}},
    {DialogCaption::No, "No", {"&No", "&No", "&No"}},
    {DialogCaption::OK, "OK", {"OK", "OK", "OK"}},
    {DialogCaption::Cancel, "Cancel", {"Cancel", "Cancelar", "Cancel"}},
    {DialogCaption::Abort, "Abort", {"&Abort", "&Abortar", "&Abort"}},
    {DialogCaption::Retry, "Retry", {"&Retry", "&Reintente", "&Retry"}},
    {DialogCaption::Ignore, "Ignore", {"&Ignore", "&Pasar por alto", "&Ignore"}},
    {DialogCaption::All, "All", {"&All", "&Todo", "&All"}},
    {DialogCaption::NoToAll, "No To All", {"N&o to All", "N&o a todo", "N&o to All"}},
    {DialogCaption::YesToAll, "Yes To All", {"Yes to &All", "Sí &a todo", "Yes to &All"}},
    {DialogCaption::Help, "Help", {"&Help", "&Ayudar", "&Help"}},
};

// The key's enum value is the index, with no search, so kRows must keep the order of
// DialogCaption: Yes is 4 and finds the fifth row. A key added to the enum needs its row at the
// same place.
const Row& rowOf(DialogCaption key) {
    return kRows[static_cast<int>(key)];
}

} // namespace

QString dialogCaption(DialogCaption key, Language language) {
    // Language codes start at 1 and columns at 0, so Spanish, code 2, reads texts[1].
    return QString::fromUtf8(rowOf(key).texts[languageCode(language) - 1]);
}

QString dialogCaptionName(DialogCaption key) {
    return QString::fromUtf8(rowOf(key).name);
}

void translateMessageBox(QMessageBox& box, Language language) {
    static constexpr std::pair<QMessageBox::StandardButton, DialogCaption> kButtons[] = {
        {QMessageBox::Yes, DialogCaption::Yes},
        {QMessageBox::No, DialogCaption::No},
        {QMessageBox::Ok, DialogCaption::OK},
        {QMessageBox::Cancel, DialogCaption::Cancel},
        {QMessageBox::Abort, DialogCaption::Abort},
        {QMessageBox::Retry, DialogCaption::Retry},
        {QMessageBox::Ignore, DialogCaption::Ignore},
        {QMessageBox::YesToAll, DialogCaption::YesToAll},
        {QMessageBox::NoToAll, DialogCaption::NoToAll},
        {QMessageBox::Help, DialogCaption::Help},
    };
    for (const auto& [standard, caption] : kButtons) {
        // button() gives null for a standard button the box does not have, so only those present
        // are renamed.
        if (QAbstractButton* button = box.button(standard))
            button->setText(dialogCaption(caption, language));
    }
    if (!box.windowTitle().isEmpty())
        return;
    // A box without a title is named for its icon.
    static constexpr std::pair<QMessageBox::Icon, DialogCaption> kTitles[] = {
        {QMessageBox::Warning, DialogCaption::Warning},
        {QMessageBox::Critical, DialogCaption::Error},
        {QMessageBox::Information, DialogCaption::Information},
        {QMessageBox::Question, DialogCaption::Confirm},
    };
    // A box with no icon matches no row and keeps its empty title.
    for (const auto& [icon, caption] : kTitles) {
        if (box.icon() == icon)
            box.setWindowTitle(dialogCaption(caption, language));
    }
}

MessageBoxCaptions::MessageBoxCaptions(LanguageDispatcher* dispatcher, QObject* parent)
    : QObject(parent), dispatcher_(dispatcher) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

// The application object may be gone before this one; then there is no filter to remove.
MessageBoxCaptions::~MessageBoxCaptions() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

// dispatcher_ turns null when the dispatcher is destroyed, and boxes shown after that keep their
// own captions.
bool MessageBoxCaptions::eventFilter(QObject* watched, QEvent* event) {
    // The show event reaches the filter before the box lays itself out, so the
    // box is sized for the new captions.
    if (event->type() == QEvent::Show && dispatcher_)
        if (auto* box = qobject_cast<QMessageBox*>(watched))
            translateMessageBox(*box, languageOf(dispatcher_->activeLanguage()));
    // The base class returns false, so the event still reaches the box.
    return QObject::eventFilter(watched, event);
}

} // namespace veska::i18n
