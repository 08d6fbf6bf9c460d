// The one shape of the system's words: a row per word with its Portuguese,
// Spanish and English texts, read in the language the host's number names,
// Portuguese for any number the system does not know.
#include "platform/i18n/wordtable.h"

#include <gtest/gtest.h>

using veska::i18n::Language;
using veska::i18n::languageOf;
using veska::i18n::WordTable;

namespace {

enum class Word { Title, Balance, Missing };

constexpr WordTable<Word, 2> kWords{{{
    {Word::Title, "Saldo por dia", "Saldo por día", "Balance per day"},
    {Word::Balance, "Saldo", "Saldo", "Balance"},
}}};

TEST(WordTable, AWordReadsInTheLanguageTheHostsNumberNames) {
    struct Case {
        const char* name;
        int code;
        Language language;
        const char* title;
    };
    const Case cases[] = {
        {"1 is Portuguese", 1, Language::Portuguese, "Saldo por dia"},
        {"2 is Spanish", 2, Language::Spanish, "Saldo por día"},
        {"3 is English", 3, Language::English, "Balance per day"},
        {"0 (not set) keeps Portuguese", 0, Language::Portuguese, "Saldo por dia"},
        {"4 (not known) keeps Portuguese", 4, Language::Portuguese, "Saldo por dia"},
        {"a negative number keeps Portuguese", -2, Language::Portuguese, "Saldo por dia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(languageOf(c.code), c.language);
        EXPECT_EQ(kWords.text(Word::Title, c.code), QString::fromUtf8(c.title));
        EXPECT_EQ(kWords.text(Word::Title, c.language), QString::fromUtf8(c.title));
    }
    EXPECT_TRUE(kWords.text(Word::Missing, Language::English).isEmpty())
        << "a word the table lacks is an empty text";
}

TEST(WordTable, ATableIsCompleteWhenEveryWordHasItsThreeTexts) {
    struct Case {
        const char* name;
        WordTable<Word, 2> table;
        bool complete;
        bool followsTheEnum;
    };
    const Case cases[] = {
        {"whole, in the order of the enum", kWords, true, true},
        {"a Spanish text empty",
         {{{{Word::Title, "Saldo por dia", "", "Balance per day"},
            {Word::Balance, "Saldo", "Saldo", "Balance"}}}},
         false,
         true},
        {"an English text missing",
         {{{{Word::Title, "Saldo por dia", "Saldo por día", nullptr},
            {Word::Balance, "Saldo", "Saldo", "Balance"}}}},
         false,
         true},
        {"rows out of the enum's order",
         {{{{Word::Balance, "Saldo", "Saldo", "Balance"},
            {Word::Title, "Saldo por dia", "Saldo por día", "Balance per day"}}}},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table.complete(), c.complete);
        EXPECT_EQ(c.table.followsTheEnum(), c.followsTheEnum);
    }
    EXPECT_FALSE(kWords.followsTheEnum(1)) << "an enum counted from 1 starts its rows at 1";
}

} // namespace
