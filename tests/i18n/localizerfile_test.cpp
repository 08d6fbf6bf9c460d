// Reading the localizer file: the format, the language chosen, and refusal of
// anything that is not such a file.
#include "platform/i18n/localizerfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace veska::i18n;

namespace {

struct ParseCase {
    const char* name;
    // A QByteArray and not a C string, because the UTF-16, UTF-32 and binary rows contain zero
    // bytes. Such rows pass an explicit length; built from the literal alone, the array would stop
    // at the first zero.
    QByteArray bytes;
    const char* error; // substring of the error; nullptr when the file reads
    // This count and the name below are compared only when error is null. Refused rows fill them
    // with 0 and nullptr just to complete the initializer.
    int languages;
    const char* selected;
};

// Must stay above kParseCases: the first row copies it, and objects of one source file are
// initialized in the order they are defined. Portuguese comes second so that choosing index 1
// shows in the result, as "Hoje" instead of "Today".
const QByteArray kTwo = "[English]\nDateToday=Today\n[Portuguese]\nDateToday=Hoje\n";

// Line numbers in the errors start at 1, byte offsets at 0. In ZeroByte, "[English]" takes offsets
// 0 to 8, the line break 9, "k" 10 and "=" 11, so the zero is at 12. The Utf32 row matters because
// its mark, FF FE 00 00, begins with the UTF-16 little-endian mark FF FE; a reader that tested
// only two bytes would take it for UTF-16. In NotUtf8, C3 opens a two-byte sequence that 28 cannot
// continue.
const ParseCase kParseCases[] = {
    {"TwoLanguagesSelectsTheSecond", kTwo, nullptr, 2, "Portuguese"},
    {"OneLanguageSelectsIt", "[Português]\nDateToday=Hoje\n", nullptr, 1, "Português"},
    {"ThreeLanguagesSelectsIndexOne", "[A]\n[B]\n[C]\n", nullptr, 3, "B"},
    {"CommentsBlanksAndCrLf", "; header\r\n\r\n# note\r\n[English]\r\n  k = v  \r\n", nullptr, 1,
     "English"},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF[English]\nk=v\n", nullptr, 1, "English"},
    {"Utf16LittleEndian", QByteArray("\xFF\xFE[\0E\0]\0\n\0k\0=\0v\0", 16), nullptr, 1, "E"},
    {"Utf16BigEndian", QByteArray("\xFE\xFF\0[\0E\0]\0\n\0k\0=\0v", 16), nullptr, 1, "E"},
    {"NoFinalLineBreak", "[English]\nk=v", nullptr, 1, "English"},
    {"EmptySectionIsALanguage", "[English]\n[Español]\n", nullptr, 2, "Español"},

    {"EmptyFile", "", "no [language] section", 0, nullptr},
    {"OnlyComments", "; nothing\n\n", "no [language] section", 0, nullptr},
    {"EntryBeforeFirstSection", "k=v\n[English]\n", "line 1: an entry before the first", 0,
     nullptr},
    {"UnclosedSection", "[English\nk=v\n", "line 1: a section must end with ']'", 0, nullptr},
    {"EmptyLanguageName", "[  ]\n", "line 1: empty language name", 0, nullptr},
    {"LanguageTwice", "[English]\n[english]\n", "line 2: language \"english\" appears twice", 0,
     nullptr},
    {"LineWithoutEquals", "[English]\nk=v\njust words\n",
     "line 3: expected [language] or key=value", 0, nullptr},
    {"EmptyKey", "[English]\n = v\n", "line 2: empty key", 0, nullptr},
    {"ZeroByte", QByteArray("[English]\nk=\0v\n", 14), "binary file (a zero byte at offset 12)", 0,
     nullptr},
    {"ControlCharacter", "[English]\nk=\x01v\n", "line 2: control characters", 0, nullptr},
    {"NotUtf8", "[English]\nk=\xC3\x28\n", "not UTF-8 text", 0, nullptr},
    {"Utf16OddLength", QByteArray("\xFF\xFE[\0E", 5), "odd number of bytes", 0, nullptr},
    {"Utf32", QByteArray("\xFF\xFE\0\0[\0\0\0", 8), "UTF-32", 0, nullptr},
    {"PngImage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binary file", 0, nullptr},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ParseCase. Without it a failing row would be printed as a dump of the struct's raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseLocalizer : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLocalizer, ReadsOrRefuses) {
    const ParseCase& c = GetParam();
    const LocalizerFile file = parseLocalizer(c.bytes);
    // A refusal is total: with an error set, the languages are empty and the selected one is null,
    // even when a good section came before the bad line, as in LanguageTwice. The early return
    // keeps the row's placeholder count and name out of the comparisons below.
    if (c.error) {
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.error.contains(c.error)) << file.error.toStdString();
        EXPECT_TRUE(file.languages.isEmpty()) << "nothing of a refused file is used";
        EXPECT_EQ(file.selectedLanguage(), nullptr);
        return;
    }
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    EXPECT_EQ(file.languages.size(), c.languages);
    // ASSERT and not EXPECT, since the next line dereferences the pointer.
    ASSERT_NE(file.selectedLanguage(), nullptr);
    EXPECT_EQ(file.selectedLanguage()->name, QString::fromUtf8(c.selected));
}

// The row's name becomes the end of the test's name, as in
// Files/ParseLocalizer.ReadsOrRefuses/EmptyFile. GoogleTest accepts only letters, digits and
// underscores there, and no repeats, so a new row needs a unique name without spaces.
INSTANTIATE_TEST_SUITE_P(Files, ParseLocalizer, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseLocalizerEntries, KeysValuesEscapesAndRepeats) {
    // The compiler removes one level of backslashes first. The parser sees primeira\nsegunda\tfim
    // with two-character escapes, which it turns into a line break and a tab, and C:\\dados\x,
    // where the pair becomes one backslash and the unknown escape \x keeps its own.
    const LocalizerFile file = parseLocalizer("[Português]\n"
                                              "  GridGroupByBox =  Arraste aqui  \n"
                                              "Formula=a=b\n"
                                              "TwoLines=primeira\\nsegunda\\tfim\n"
                                              "Backslash=C:\\\\dados\\x\n"
                                              "Empty=\n"
                                              "GridGroupByBox=Arraste o cabeçalho\n");
    ASSERT_TRUE(file.ok()) << file.error.toStdString();
    const auto& entries = file.languages.front().entries;
    // Six entry lines give five entries because GridGroupByBox occurs twice; the later value takes
    // over position 0, so the indexes below follow the first appearances. "Formula=a=b" is split
    // at its first equals sign only, and "Empty=" is kept with an empty value, whereas an empty
    // key is refused.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[0].key, "GridGroupByBox");
    EXPECT_EQ(entries[0].value, "Arraste o cabeçalho") << "a repeated key replaces, in place";
    EXPECT_EQ(entries[1].value, "a=b");
    EXPECT_EQ(entries[2].value, "primeira\nsegunda\tfim");
    EXPECT_EQ(entries[3].value, "C:\\dados\\x");
    EXPECT_EQ(entries[4].value, "");
}

TEST(ParseLocalizerLimits, OversizedFileIsRefused) {
    QByteArray big = "[English]\n";
    // Overwriting the first two bytes with "k=" leaves the length unchanged, so with the 10-byte
    // header the file is kMaxLocalizerBytes + 10 long. It is otherwise well formed, one section
    // with one entry, which leaves size as the only ground for refusal.
    big += QByteArray(kMaxLocalizerBytes, 'x').replace(0, 2, "k=");
    const LocalizerFile file = parseLocalizer(big);
    EXPECT_FALSE(file.ok());
    EXPECT_TRUE(file.error.contains("larger than")) << file.error.toStdString();
}

// The argument is the number of languages and the result an index into them: -1 for none, 0 for a
// single one, and 1 from two upwards, however many follow.
TEST(ParseLocalizerLimits, LanguageChoice) {
    EXPECT_EQ(selectLocalizerLanguage(0), -1);
    EXPECT_EQ(selectLocalizerLanguage(1), 0);
    EXPECT_EQ(selectLocalizerLanguage(2), 1);
    EXPECT_EQ(selectLocalizerLanguage(40), 1);
}

// Arbitrary bytes, some built from the format's own pieces, always give either
// a usable file or an error, never both and never neither.
TEST(ParseLocalizerLimits, ArbitraryBytesGiveAFileOrAnError) {
    // A fixed seed makes each run produce the same inputs, so a failure can be repeated.
    QRandomGenerator random(20240601);
    // Purely random bytes would hardly ever form a section header. These pieces make readable
    // files likely, while halves such as C3 and A9, which form one letter together but are invalid
    // alone, also reach the decoding errors.
    const QByteArray pieces[] = {"[",    "]",        "=",  "\n",          "\r\n", "\\",
                                 ";",    "#",        "k",  "v",           " ",    "\xC3",
                                 "\xA9", "\xFF\xFE", "\0", "[English]\n", "a=b\n"};
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        // From 0 to 39 pieces, as the bound is exclusive, so empty input occurs too.
        const int count = random.bounded(40);
        for (int i = 0; i < count; ++i) {
            if (random.bounded(3) == 0)
                bytes += char(random.bounded(256));
            else
                bytes += pieces[random.bounded(int(std::size(pieces)))];
        }
        const LocalizerFile file = parseLocalizer(bytes);
        if (file.ok()) {
            ++read;
            // The input is reported in hex because it may hold zeros and bytes that are not text.
            ASSERT_NE(file.selectedLanguage(), nullptr) << bytes.toHex().constData();
            for (const auto& language : file.languages)
                ASSERT_FALSE(language.name.isEmpty());
        } else {
            ASSERT_TRUE(file.languages.isEmpty()) << bytes.toHex().constData();
            ASSERT_EQ(file.selectedLanguage(), nullptr);
        }
    }
    EXPECT_GT(read, 0) << "the generator never produced a readable file";
}

// ---------------------------------------------------------------------------
// Files on disk and the session's localizer

class LocalizerOnDisk : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT, because ASSERT returns without a value and so does not compile in a function
        // that returns one. The file is flushed and closed when f goes out of scope, before the
        // caller can read the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(LocalizerOnDisk, MissingFileLeavesTheLocalizerInactiveWithoutError) {
    Localizer localizer;
    // A missing file counts as success here, while readLocalizerFile reports the same situation as
    // an error. With no language active, text() hands back its second argument.
    EXPECT_TRUE(localizer.loadFile(dir.filePath(kLocalizerFileName)));
    EXPECT_FALSE(localizer.isActive());
    EXPECT_EQ(localizer.error(), QString());
    EXPECT_EQ(localizer.text("DateToday", "Today"), "Today");
}

TEST_F(LocalizerOnDisk, FileActivatesTheSelectedLanguage) {
    Localizer localizer;
    EXPECT_TRUE(localizer.loadFile(write(kLocalizerFileName, kTwo)));
    EXPECT_TRUE(localizer.isActive());
    EXPECT_EQ(localizer.languageName(), "Portuguese");
    EXPECT_EQ(localizer.text("DateToday", "Today"), "Hoje");
    // A key the file does not contain falls back to the caller's text even while a language is
    // active.
    EXPECT_EQ(localizer.text("DateClear", "Clear"), "Clear");
}

TEST_F(LocalizerOnDisk, UnusableFileIsReportedAndNothingStaysActive) {
    Localizer localizer;
    // A good file is loaded first so that there is something to lose: the failed load must also
    // drop "Hoje", not merely report.
    ASSERT_TRUE(localizer.loadFile(write("good.ini", kTwo)));
    // The literal is split because a hex escape takes in all hex digits after it: the E of "ELF"
    // would become part of \x7F. The length of 8 keeps the final zero byte.
    const QString bad = write("bad.ini", QByteArray("\x7F"
                                                    "ELF\x02\x01\x01\0",
                                                    8));
    EXPECT_FALSE(localizer.loadFile(bad));
    EXPECT_FALSE(localizer.isActive());
    EXPECT_TRUE(localizer.error().startsWith(bad + ": binary file"))
        << localizer.error().toStdString();
    EXPECT_EQ(localizer.text("DateToday", "Today"), "Today");
}

TEST_F(LocalizerOnDisk, DirectoryOrMissingPathIsAClearError) {
    const QString sub = dir.filePath("traducao");
    ASSERT_TRUE(QDir().mkdir(sub));
    EXPECT_EQ(readLocalizerFile(sub).error, sub + ": not a regular file");
    EXPECT_EQ(readLocalizerFile(dir.filePath("none.ini")).error,
              dir.filePath("none.ini") + ": no such file");
}

TEST_F(LocalizerOnDisk, UnreadableFileIsAClearError) {
    const QString locked = write("locked.ini", kTwo);
    QFile::setPermissions(locked, QFileDevice::Permissions());
    if (QFile(locked).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    // Only the path at the start of the message is checked, not the reason after it.
    const LocalizerFile file = readLocalizerFile(locked);
    EXPECT_FALSE(file.ok());
    EXPECT_TRUE(file.error.startsWith(locked + ": ")) << file.error.toStdString();
}

} // namespace
