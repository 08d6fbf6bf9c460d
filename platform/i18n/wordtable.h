#pragma once
// Words of the system in its three languages, one row per word: the id, then
// the Portuguese, Spanish and English texts. Every table of words of the
// system has this one shape and is read by the one lookup, text():
//
//   enum class Word { Title, Balance };
//   constexpr i18n::WordTable<Word, 2> kWords{{{
//       {Word::Title, "Saldo por dia", "Saldo por día", "Balance per day"},
//       {Word::Balance, "Saldo", "Saldo", "Balance"},
//   }}};
//   kWords.text(Word::Title, Language::English) == "Balance per day"
//
// The texts are UTF-8. A word missing from the table is an empty text;
// complete() tells a test whether every row has its three texts.
#include "platform/i18n/language.h"

#include <QString>

#include <array>
#include <cstddef>

namespace veska::i18n {

template <typename Id> struct Words {
    Id id;
    const char* portuguese;
    const char* spanish;
    const char* english;

    constexpr const char* in(Language language) const {
        switch (language) {
        case Language::Spanish:
            return spanish;
        case Language::English:
            return english;
        case Language::Portuguese:
            break;
        }
        return portuguese;
    }
};

template <typename Id, std::size_t N> struct WordTable {
    std::array<Words<Id>, N> rows;

    QString text(Id id, Language language) const {
        for (const Words<Id>& w : rows)
            if (w.id == id)
                return QString::fromUtf8(w.in(language));
        return {};
    }

    // Whether every row has a text in each language.
    constexpr bool complete() const {
        for (const Words<Id>& w : rows)
            for (const char* t : {w.portuguese, w.spanish, w.english})
                if (t == nullptr || *t == '\0')
                    return false;
        return true;
    }
    // Whether the rows hold ids first, first + 1, ... in order: every value
    // of an enum that counts from `first` has its row.
    constexpr bool followsTheEnum(std::size_t first = 0) const {
        for (std::size_t i = 0; i < N; ++i)
            if (static_cast<std::size_t>(rows[i].id) != first + i)
                return false;
        return true;
    }
};

} // namespace veska::i18n
