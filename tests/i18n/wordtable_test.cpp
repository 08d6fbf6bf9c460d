// The one shape of the system's words: a row per word with its Portuguese,
// Spanish and English texts, read in the language the host's number names,
// Portuguese for any number the system does not know.
#include "platform/i18n/wordtable.h"

#include <gtest/gtest.h>
#include <tuple>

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
    // The host's number, the language it names and the title in it: 1, 2
    // and 3 are the system's; 0 (not set), 4 and -2 (not known) keep
    // Portuguese.
    const std::tuple<int, Language, const char*> cases[] = {
        {1, Language::Portuguese, "Saldo por dia"}, {2, Language::Spanish, "Saldo por día"},
        {3, Language::English, "Balance per day"},  {0, Language::Portuguese, "Saldo por dia"},
        {4, Language::Portuguese, "Saldo por dia"}, {-2, Language::Portuguese, "Saldo por dia"},
    };
    for (const auto& [code, language, title] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(languageOf(code), language);
        EXPECT_EQ(kWords.text(Word::Title, languageOf(code)), QString::fromUtf8(title));
        EXPECT_EQ(kWords.text(Word::Title, language), QString::fromUtf8(title));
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
