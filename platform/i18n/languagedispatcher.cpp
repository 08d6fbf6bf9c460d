/*
 * Holds the active language number, replaces one outside the list of names with 1, and signals
 * only a real change.
 */
#include "platform/i18n/languagedispatcher.h"

namespace veska::i18n {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

void LanguageDispatcher::setLanguages(const QStringList& names) {
    m_languages = names;
    // With 3 active, a new list of two names brings the number back to 1 and emits the signal.
    setActiveLanguage(m_active);
}

void LanguageDispatcher::setActiveLanguage(int number) {
    if (number < 1 || number > m_languages.size())
        number = 1;
    if (number == m_active)
        return;
    m_active = number;
    emit activeLanguageChanged(number);
}

int LanguageDispatcher::languageNumber(const QString& name) const {
    for (int i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i].compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

} // namespace veska::i18n
