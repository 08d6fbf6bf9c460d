#pragma once
// The translation component of a window: a table of texts by language for
// named components of the window, applied whenever the language changes.
//
// Each row names a component (the window itself by "" or by its object name,
// else a child widget or action by object name), a property and the texts in
// language order, the designed text first:
//
//   auto* siLang = new veska::i18n::Translator(form);
//   siLang->setObjectName("siLang_F_Print_Form5");
//   siLang->addTexts({
//       {"", "Caption", {"Relatorio", "Reporte", "Report"}},
//       {"B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"}},
//       {"B_Sair", "Hint", {"Fechar a janela", "Cierre la ventana", "Close the window"}},
//   });
//   siLang->setDispatcher(&siLangDispatcher_Main);   // applies the active language
//
// Properties: "Caption" is what the component shows as its name (a window's
// title, a button's, label's or action's text, a group box's or menu's title);
// "Hint" is the tool tip; "Items" are the entries of a combo box or list
// widget, one per line of the text. Any other name is a Qt property of the
// component. Properties on doNotTranslate() are never changed, whatever a row
// says: SQL texts, field bindings, file names, formats and masks stay put.
//
// A row applies only while the component shows, as designed, the row's first
// text. A descendant window that gives a component another text therefore
// keeps it in every language until it adds a row of its own (a later row for
// the same component and property replaces the earlier one). An empty text
// for a language leaves the designed text. problems() lists rows that cannot
// apply, so a test can hold a window's table to its components.
#include "platform/i18n/dialogcaptions.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <vector>

class QMessageBox;

namespace veska::i18n {

class LanguageDispatcher;

struct TextEntry {
    QString component;
    QString property;
    QStringList texts;
};

class Translator : public QObject {
    Q_OBJECT

public:
    // Properties that hold data rather than wording, by their names in the
    // translation tables.
    static QStringList standardDoNotTranslate();

    // Translates `form` and its children; owned by `form` unless reparented.
    explicit Translator(QWidget* form);
    ~Translator() override;

    QWidget* form() const { return m_form; }

    // The names of the table's columns, language 1 first.
    QStringList languages() const { return m_languages; }
    void setLanguages(const QStringList& names) { m_languages = names; }

    void addTexts(std::initializer_list<TextEntry> entries);
    void addTexts(const QList<TextEntry>& entries);

    QStringList doNotTranslate() const { return m_doNotTranslate; }
    void setDoNotTranslate(const QStringList& properties);
    bool isTranslatable(const QString& property) const;

    // Follows the dispatcher's active language from now on, starting with the
    // current one. Null unlinks and keeps the language as it is.
    void setDispatcher(LanguageDispatcher* dispatcher);
    LanguageDispatcher* dispatcher() const { return m_dispatcher; }

    int language() const { return m_language; }
    // Applies the table in `number` (1-based); a number below 1 reads as 1.
    void setLanguage(int number);

    // The text a row gives its component in the current language, or a null
    // string when there is no such row.
    QString text(const QString& component, const QString& property) const;

    QString dialogCaption(DialogCaption key) const;
    void translateMessageBox(QMessageBox& box) const;

    // One line per row that cannot apply: component not found, property
    // unknown or never translated, designed text different from the row's.
    QStringList problems() const;

signals:
    void languageChanged(int number);

private:
    struct Row {
        TextEntry entry;
        QPointer<QObject> target;
        QString designed;
        bool captured = false;
    };

    void add(const TextEntry& entry);
    QObject* resolve(const QString& component) const;
    void capture(Row& row);
    void apply(Row& row);

    QPointer<QWidget> m_form;
    QPointer<LanguageDispatcher> m_dispatcher;
    QStringList m_languages;
    QStringList m_doNotTranslate;
    std::vector<Row> m_rows;
    int m_language = 1;
};

} // namespace veska::i18n
