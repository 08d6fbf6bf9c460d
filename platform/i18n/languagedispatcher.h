#pragma once
// The language dispatcher: one object that holds the active interface language
// for every translated window. Languages are numbered from 1 in the order of
// languages(); translators linked to the dispatcher switch, all at once, when
// setActiveLanguage() changes the number, and a translator linked later starts
// in the language active at that moment.
//
//   veska::i18n::LanguageDispatcher dispatcher;      // Portuguese, Spanish, English
//   dispatcher.setObjectName("siLangDispatcher_Main");
//   translator.setDispatcher(&dispatcher);           // applies language 1
//   dispatcher.setActiveLanguage(3);                 // every linked window in English
//
// A number outside 1..languages().size() selects language 1, the designed one:
// the host's language parameter is outside input, and language 1 always has texts.
#include <QObject>
#include <QStringList>

namespace veska::i18n {

class LanguageDispatcher : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        int activeLanguage READ activeLanguage WRITE setActiveLanguage NOTIFY activeLanguageChanged)

public:
    // The system's languages, numbers 1, 2, 3.
    static QStringList standardLanguages() { return {"Portuguese", "Spanish", "English"}; }

    explicit LanguageDispatcher(QObject* parent = nullptr);

    QStringList languages() const { return m_languages; }
    // Replaces the names; an active number beyond the new list falls back to 1.
    void setLanguages(const QStringList& names);

    int activeLanguage() const { return m_active; }
    void setActiveLanguage(int number);

    // The number of a language by name, without regard to case; 0 when absent.
    int languageNumber(const QString& name) const;

signals:
    void activeLanguageChanged(int number);

private:
    QStringList m_languages = standardLanguages();
    int m_active = 1;
};

} // namespace veska::i18n
