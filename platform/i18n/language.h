#pragma once
// The system's three languages, numbered as the host's language parameter
// numbers them: 1 Portuguese (the designed language), 2 Spanish, 3 English.
// The host's number is outside input: any other number means Portuguese, the
// one language every text is written in first.
//
//   languageOf(3) == Language::English
//   languageOf(7) == Language::Portuguese
//   languageCode(Language::Spanish) == 2
namespace veska::i18n {

enum class Language { Portuguese = 1, Spanish = 2, English = 3 };

constexpr Language languageOf(int code) {
    switch (code) {
    case 2:
        return Language::Spanish;
    case 3:
        return Language::English;
    default:
        return Language::Portuguese;
    }
}

constexpr int languageCode(Language language) {
    return static_cast<int>(language);
}

} // namespace veska::i18n
