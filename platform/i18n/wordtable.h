#pragma once
// Words of the system in its three languages, one row per word, looked up by
// an enum of the caller's and the host's language code (1 Portuguese,
// 2 Spanish, 3 English; any other code keeps Portuguese, the designed one):
//
//   enum class Word { Title, Balance };
//   constexpr i18n::WordTable<Word, 2> kWords{{{
//       {Word::Title, "Saldo por dia", "Saldo por día", "Balance per day"},
//       {Word::Balance, "Saldo", "Saldo", "Balance"},
//   }}};
//   kWords.text(Word::Title, 3) == "Balance per day"
//
// The texts are UTF-8. A word missing from the table is an empty text.
#include <QString>

#include <array>
#include <cstddef>

namespace veska::i18n {

template <typename Id> struct Words {
    Id id;
    const char* portuguese;
    const char* spanish;
    const char* english;
};

template <typename Id, std::size_t N> struct WordTable {
    std::array<Words<Id>, N> rows;

    QString text(Id id, int language) const {
        for (const Words<Id>& w : rows)
            if (w.id == id)
                return QString::fromUtf8(language == 2   ? w.spanish
                                         : language == 3 ? w.english
                                                         : w.portuguese);
        return {};
    }
    // For a caller whose language is an enum with the host's codes.
    template <typename Language>
    requires std::is_enum_v<Language> QString text(Id id, Language language)
    const { return text(id, static_cast<int>(language)); }
};

} // namespace veska::i18n
