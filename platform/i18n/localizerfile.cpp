/*
 * Reads a localizer file into languages and their entries, and answers texts by key from the
 * selected one. The bytes are first decoded to text, then parsed line by line, and the first
 * problem ends the parse with an error and no languages. Reading from disk wraps that parser and
 * puts the path before its messages. Localizer copies the selected language into a hash only after
 * the whole file has been accepted, so a lookup sees a complete language or just the fallback.
 */
#include "platform/i18n/localizerfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>

namespace veska::i18n {

namespace {

// The error must not be empty, since ok() tests nothing else. Languages found before the failure
// are dropped with the caller's own object.
LocalizerFile failure(const QString& error) {
    LocalizerFile file;
    file.error = error;
    return file;
}

// The message goes in last, so a percent marker inside it, say from a language name, is not taken
// for a placeholder.
QString lineError(qsizetype line, const QString& what) {
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

// Works in one pass from the left, so an escaped backslash followed by n gives a backslash and an
// n, not a line break. A backslash before any other character, or at the very end, is kept as it
// is.
QString unescape(QStringView value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u'n' || next == u't' || next == u'\\') {
                out += next == u'n' ? u'\n' : next == u't' ? u'\t' : u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// Decodes by the byte-order mark, UTF-8 without one. Returns false when the
// bytes are not text of that encoding.
bool decode(QByteArrayView bytes, QString& text, QString& error) {
    const auto starts = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char b : mark) {
            if (static_cast<unsigned char>(bytes[i++]) != b)
                return false;
        }
        return true;
    };
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    // This test must come before the UTF-16 one: the little-endian UTF-32 mark begins with the
    // same FF FE.
    if (starts({0xFF, 0xFE, 0x00, 0x00}) || starts({0x00, 0x00, 0xFE, 0xFF})) {
        error = QStringLiteral("UTF-32 text is not supported; save the file as UTF-8");
        return false;
    }
    if (starts({0xFF, 0xFE})) {
        encoding = QStringConverter::Utf16LE;
        bytes = bytes.sliced(2);
    } else if (starts({0xFE, 0xFF})) {
        encoding = QStringConverter::Utf16BE;
        bytes = bytes.sliced(2);
    } else {
        if (starts({0xEF, 0xBB, 0xBF}))
            bytes = bytes.sliced(3);
        // Only the UTF-8 branch looks for zero bytes, because plain Latin letters in UTF-16
        // contain them. The offset is counted after any byte-order mark.
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0) {
            error = QStringLiteral("binary file (a zero byte at offset %1)").arg(nul);
            return false;
        }
    }
    if (encoding != QStringConverter::Utf8 && bytes.size() % 2 != 0) {
        error = QStringLiteral("UTF-16 text with an odd number of bytes");
        return false;
    }
    // Stateless makes a character cut off at the end of the bytes an error instead of holding it
    // for a further call. The conversion runs on the assignment to text, so hasError() is asked
    // only afterwards.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    text = decoder.decode(bytes);
    if (decoder.hasError()) {
        error = encoding == QStringConverter::Utf8 ? QStringLiteral("not UTF-8 text")
                                                   : QStringLiteral("not valid UTF-16 text");
        return false;
    }
    return true;
}

bool isControl(QChar c) {
    return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f;
}

} // namespace

// The -1 for an empty list makes selectedLanguage() return null.
int selectLocalizerLanguage(qsizetype languageCount) {
    if (languageCount <= 0)
        return -1;
    return languageCount >= 2 ? 1 : int(languageCount) - 1;
}

LocalizerFile parseLocalizer(QByteArrayView bytes) {
    if (bytes.size() > kMaxLocalizerBytes)
        return failure(QStringLiteral("the file is larger than %1 bytes").arg(kMaxLocalizerBytes));
    QString text, error;
    if (!decode(bytes, text, error))
        return failure(error);

    LocalizerFile file;
    // Cleared at each section, so the same key may stand in several languages; within one it leads
    // to the entry to overwrite.
    QHash<QString, qsizetype> keyIndex; // key -> entry index in the current language
    qsizetype lineNumber = 0;
    // Empty parts are kept by split(), so blank lines count and the reported numbers match the
    // file.
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Checked before trimming, which would remove a form feed or a second carriage return at
        // the end unnoticed. Comment lines are checked too.
        if (std::any_of(line.begin(), line.end(), isControl))
            return failure(lineError(lineNumber, QStringLiteral("control characters: not text")));
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;

        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return failure(
                    lineError(lineNumber, QStringLiteral("a section must end with ']'")));
            const QString name = line.sliced(1, line.size() - 2).trimmed().toString();
            if (name.isEmpty())
                return failure(lineError(lineNumber, QStringLiteral("empty language name")));
            // Language names are compared without regard to case, while entry keys are
            // case-sensitive.
            for (const LocalizerLanguage& language : file.languages) {
                if (language.name.compare(name, Qt::CaseInsensitive) == 0)
                    return failure(lineError(
                        lineNumber, QStringLiteral("language \"%1\" appears twice").arg(name)));
            }
            file.languages.append(LocalizerLanguage{name, {}});
            keyIndex.clear();
            continue;
        }

        // The first '=' divides the line: "A=b=c" gives key "A" and value "b=c".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return failure(
                lineError(lineNumber, QStringLiteral("expected [language] or key=value")));
        if (file.languages.isEmpty())
            return failure(
                lineError(lineNumber, QStringLiteral("an entry before the first [language]")));
        const QString key = line.first(equals).trimmed().toString();
        if (key.isEmpty())
            return failure(lineError(lineNumber, QStringLiteral("empty key")));
        // Trimmed before unescaping, so a line break or tab written as an escape at either end of
        // the value survives.
        const QString value = unescape(line.sliced(equals + 1).trimmed());

        QList<LocalizerEntry>& entries = file.languages.last().entries;
        if (const auto found = keyIndex.constFind(key); found != keyIndex.constEnd()) {
            // A repeated key takes the new value but keeps its first position.
            entries[*found].value = value;
        } else {
            keyIndex.insert(key, entries.size());
            entries.append(LocalizerEntry{key, value});
        }
    }
    if (file.languages.isEmpty())
        return failure(QStringLiteral("the file holds no [language] section"));
    file.selected = selectLocalizerLanguage(file.languages.size());
    return file;
}

LocalizerFile readLocalizerFile(const QString& path) {
    const auto fail = [&](const QString& why) {
        return failure(path + QStringLiteral(": ") + why);
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("no such file"));
    if (!info.isFile())
        return fail(QStringLiteral("not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // Read one byte beyond the limit, so a file that grows while being read
    // is refused as well.
    const QByteArray bytes = file.read(kMaxLocalizerBytes + 1);
    // A failed read can still return some bytes, so the error is checked before they are parsed.
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // The size limit is applied in here: the extra byte read above makes an oversized file fail.
    LocalizerFile parsed = parseLocalizer(bytes);
    if (!parsed.ok())
        parsed.error = path + QStringLiteral(": ") + parsed.error;
    return parsed;
}

bool Localizer::loadFile(const QString& path) {
    // Cleared before anything is read, so a missing or refused file also discards the texts of an
    // earlier load.
    m_active = false;
    m_language.clear();
    m_texts.clear();
    m_error.clear();
    if (!QFileInfo::exists(path))
        return true;
    const LocalizerFile file = readLocalizerFile(path);
    if (!file.ok()) {
        m_error = file.error;
        return false;
    }
    // Not null here: a file without error has at least one section, and so a selected language.
    const LocalizerLanguage* language = file.selectedLanguage();
    m_language = language->name;
    for (const LocalizerEntry& entry : language->entries)
        m_texts.insert(entry.key, entry.value);
    m_active = true;
    return true;
}

QString Localizer::text(const QString& key, const QString& fallback) const {
    if (!m_active)
        return fallback;
    // A key present with an empty value answers the empty text, not the fallback.
    return m_texts.value(key, fallback);
}

} // namespace veska::i18n
